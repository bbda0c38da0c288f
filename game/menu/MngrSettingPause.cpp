/*
 * Keeps each option's saved value, its marker or switch face, and its live effect in step. A press
 * on a switch goes through Toggle, which flips the stored value, swaps the faces and turns the
 * player on or off; a control choice is saved, applied and then shown again. Start adopts the
 * sound-effect source and draws the faces, while OnEnable refreshes the control marker each time
 * the panel opens. The switches store 0 for on and 1 for off, so a key that was never saved reads
 * as on.
 */
#include "game/menu/MngrSettingPause.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/ControlType.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

engine::Handle<MngrSettingPause> MngrSettingPause::instance;

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

void Enable(const engine::Handle<engine::AudioSource>& source, bool enabled) {
    if (engine::AudioSource* s = source.Get()) s->SetEnabled(enabled);
}

}  // namespace

void MngrSettingPause::Start() {
    instance = *this;
    if (SoundMngr* sounds = SoundMngr::Live()) SoundSource = sounds->audioSource;
    Check();
}

void MngrSettingPause::OnEnable() {
    GetDisplay();
}

// The index must be saved before GetDisplay runs, because the marker is chosen from the store and
// not from the argument.
void MngrSettingPause::SetControl(int index) {
    store().SetInt(keys::kControlType, index);
    ApplyControlType(engine(), index);
    GetDisplay();
    ButtonClick();
}

void MngrSettingPause::SetSound() {
    Toggle(keys::kSound, soundOn, soundOff, SoundSource);
}

void MngrSettingPause::SetMusic() {
    Toggle(keys::kMusic, musicOn, musicOff, musicSource);
}

// Flips one switch from its stored value: with 0 saved, a press shows the off face, disables the
// source and stores 1, and the next press undoes all three. Any nonzero value counts as off here.
void MngrSettingPause::Toggle(std::string_view key, const engine::Handle<engine::GameObject>& on,
                              const engine::Handle<engine::GameObject>& off,
                              const engine::Handle<engine::AudioSource>& source) {
    if (store().GetInt(key) != 0) {
        Show(off, false);
        Show(on, true);
        Enable(source, true);
        store().SetInt(key, 0);
    } else {
        Show(on, false);
        Show(off, true);
        Enable(source, false);
        store().SetInt(key, 1);
    }
    store().Flush();
    // After switching sound off this click is silent: its player was just disabled.
    ButtonClick();
}

// Changes the faces only and leaves the audio sources alone. A value other than 0 or 1 keeps the
// faces as they were.
void MngrSettingPause::Check() {
    const int sound = store().GetInt(keys::kSound);
    if (sound == 1) {
        Show(soundOff, true);
        Show(soundOn, false);
    } else if (sound == 0) {
        Show(soundOn, true);
        Show(soundOff, false);
    }
    const int music = store().GetInt(keys::kMusic);
    if (music == 1) {
        Show(musicOff, true);
        Show(musicOn, false);
    } else if (music == 0) {
        Show(musicOn, true);
        Show(musicOff, false);
    }
}

void MngrSettingPause::GetDisplay() {
    const int control = store().GetInt(keys::kControlType);
    // An unknown value such as 3 leaves the current marker standing instead of hiding all three.
    if (control < 0 || control > 2) return;
    Show(steeringSelection, control == 0);
    Show(touchSelection, control == 1);
    Show(tiltSelection, control == 2);
}

void MngrSettingPause::ButtonClick() {
    if (SoundMngr* sounds = SoundMngr::Live()) sounds->ButtonClick();
}

void MngrSettingPause::Bind(engine::BindingRegistry& r) {
    using S = MngrSettingPause;
    r.Type<S>()
        .StaticField("instance", &S::instance)
        .Field("tiltSelection", &S::tiltSelection)
        .Field("steeringSelection", &S::steeringSelection)
        .Field("touchSelection", &S::touchSelection)
        .Field("soundOn", &S::soundOn)
        .Field("soundOff", &S::soundOff)
        .Field("musicOn", &S::musicOn)
        .Field("musicOff", &S::musicOff)
        .Field("musicSource", &S::musicSource)
        .Field("SoundSource", &S::SoundSource)
        .Op("SetControl", &S::SetControl)
        .Op("SetSound", &S::SetSound)
        .Op("SetMusic", &S::SetMusic)
        .Op("Check", &S::Check)
        .Op("GetDisplay", &S::GetDisplay)
        .Op("ButtonClick", &S::ButtonClick);
}

}  // namespace game
