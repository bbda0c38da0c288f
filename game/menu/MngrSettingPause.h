#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The options panel: driving control (0 steering wheel, 1 touch buttons, 2 tilt) and the sound and
/// music switches. Every choice is saved at once ("ControlType", "Sound", "Music"; the two switches are
/// flushed to disk) and applied at once: the control to the vehicle kit's mobile-control mode, so a
/// change on the pause panel of a level switches the running truck; the switches enable or disable
/// their players. Lives on the menu's settings panel and on the gameplay scenes' pause panel.
class MngrSettingPause : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MngrSettingPause";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The most recently started options panel.
    static engine::Handle<MngrSettingPause> instance;

    engine::Handle<engine::GameObject> tiltSelection;
    engine::Handle<engine::GameObject> steeringSelection;
    engine::Handle<engine::GameObject> touchSelection;
    engine::Handle<engine::GameObject> soundOn;
    engine::Handle<engine::GameObject> soundOff;
    engine::Handle<engine::GameObject> musicOn;
    engine::Handle<engine::GameObject> musicOff;
    engine::Handle<engine::AudioSource> musicSource;
    /// Replaced at start by the sound-effect manager's source when that manager exists.
    engine::Handle<engine::AudioSource> SoundSource;

    /// Saves and applies control type `index`; values other than 0, 1 and 2 are saved but change
    /// neither the kit nor the markers.
    void SetControl(int index);
    void SetSound();
    void SetMusic();
    /// Shows the switch faces from the saved "Sound" and "Music".
    void Check();
    /// Shows the marker of the saved control type.
    void GetDisplay();
    void ButtonClick();

    void OnEnable() override;
    void Start() override;

private:
    void Toggle(std::string_view key, const engine::Handle<engine::GameObject>& on,
                const engine::Handle<engine::GameObject>& off,
                const engine::Handle<engine::AudioSource>& source);
};

}  // namespace game
