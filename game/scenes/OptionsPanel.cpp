#include "game/scenes/OptionsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/menu/MngrSettingPause.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

MngrSettingPause& BuildOptionsPanel(engine::GameObject& parent, engine::AudioSource* music,
                                    engine::AudioSource* sound) {
    engine::GameObject& options = Child(parent, "Options");
    auto& settings = options.AddComponent<MngrSettingPause>();
    // The markers start hidden; the panel shows the saved choice whenever it is shown.
    settings.steeringSelection =
        Child(ButtonTo(options, "SteeringWheel", settings, "SetControl", {int64_t{0}}).gameObject(),
              "Selected", false);
    settings.touchSelection =
        Child(ButtonTo(options, "TouchButtons", settings, "SetControl", {int64_t{1}}).gameObject(),
              "Selected", false);
    settings.tiltSelection = Child(
        ButtonTo(options, "Tilt", settings, "SetControl", {int64_t{2}}).gameObject(), "Selected", false);
    engine::GameObject& soundSwitch = ButtonTo(options, "Sound", settings, "SetSound").gameObject();
    settings.soundOn = Child(soundSwitch, "On");
    settings.soundOff = Child(soundSwitch, "Off", false);
    engine::GameObject& musicSwitch = ButtonTo(options, "Music", settings, "SetMusic").gameObject();
    settings.musicOn = Child(musicSwitch, "On");
    settings.musicOff = Child(musicSwitch, "Off", false);
    settings.musicSource = music;
    settings.SoundSource = sound;
    return settings;
}

}  // namespace game::scenes
