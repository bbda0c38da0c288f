#include "game/scenes/OptionsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/DrivingAssists.h"
#include "game/core/LargerText.h"
#include "game/gameplay/GhostRun.h"
#include "game/gameplay/Vibration.h"
#include "game/menu/MngrSettingPause.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

MngrSettingPause& BuildOptionsPanel(engine::GameObject& parent, engine::AudioSource* music,
                                    engine::AudioSource* sound) {
    engine::GameObject& options = Child(parent, "Options");
    auto& settings = options.AddComponent<MngrSettingPause>();
    // The markers (a tick before the option's words) start hidden; the panel shows the saved choice
    // whenever it is shown.
    auto marker = [](engine::GameObject& button) -> engine::GameObject& {
        LeadWithIcon(button);
        engine::GameObject& selected = Child(button, "Selected", false);
        selected.AddComponent<engine::Image>().sprite = "icon:check";
        if (auto* b = button.GetComponent<engine::Button>()) b->selectionMark = selected;
        return selected;
    };
    settings.steeringSelection =
        marker(ButtonTo(options, "SteeringWheel", "Steering Wheel", settings, "SetControl", {int64_t{0}}).gameObject());
    settings.touchSelection =
        marker(ButtonTo(options, "TouchButtons", "Touch Buttons", settings, "SetControl", {int64_t{1}}).gameObject());
    settings.tiltSelection = marker(ButtonTo(options, "Tilt", "Tilt", settings, "SetControl", {int64_t{2}}).gameObject());
    engine::GameObject& soundSwitch = ButtonTo(options, "Sound", "Sound", settings, "SetSound").gameObject();
    auto face = [](engine::GameObject& button, const char* name, const char* icon, bool shown) -> engine::GameObject& {
        LeadWithIcon(button);
        engine::GameObject& g = Child(button, name, shown);
        g.AddComponent<engine::Image>().sprite = std::string("icon:") + icon;
        return g;
    };
    settings.soundOn = face(soundSwitch, "On", "volume_up", true);
    settings.soundOff = face(soundSwitch, "Off", "volume_off", false);
    engine::GameObject& musicSwitch = ButtonTo(options, "Music", "Music", settings, "SetMusic").gameObject();
    settings.musicOn = face(musicSwitch, "On", "music_note", true);
    settings.musicOff = face(musicSwitch, "Off", "music_off", false);
    settings.musicSource = music;
    settings.SoundSource = sound;
    // Driving with one hand or the other, beside the controls: a tick while each is on.
    auto& assists = options.AddComponent<DrivingAssists>();
    assists.cruiseSelection = marker(ButtonTo(options, "Cruise", "Cruise", assists, "ToggleCruise").gameObject());
    assists.leftHandedSelection = marker(ButtonTo(options, "LeftHanded", "Left Handed", assists, "ToggleLeftHanded").gameObject());
    auto& vibration = options.AddComponent<Vibration>();
    engine::Button& vibrate = ButtonTo(options, "Vibration", "Vibration", vibration, "ToggleVibration");
    // The verb is shorter than the object's name, so it fits beside the tick on an upright phone.
    if (auto* caption = vibrate.gameObject().GetComponentInChildren<engine::Text>(true)) caption->text = "Vibrate";
    vibration.vibrationSelection = marker(vibrate.gameObject());
    auto& ghost = options.AddComponent<GhostRun>();
    ghost.ghostSelection = marker(ButtonTo(options, "Ghost", "Ghost", ghost, "ToggleGhost").gameObject());
    auto& larger = options.AddComponent<LargerText>();
    larger.largerTextSelection =
        marker(ButtonTo(options, "LargerText", "Larger Text", larger, "ToggleLargerText").gameObject());
    return settings;
}

}  // namespace game::scenes
