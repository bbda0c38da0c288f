/*
 * Steps through a list of clips and plays the chosen one on a single audio source. The station
 * button and the two step calls change MusicIndex, then PlayStation checks it and starts the clip.
 * The button also keeps the stored kRadio value, where 1 means muted, in line with the source's
 * mute and the lock object through SetMusicOff. The step calls touch neither.
 */
#include "game/gameplay/RadioManager.h"

#include <cstdint>
#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/log/DebugLog.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/ClipNames.h"
#include "game/gameplay/GameMngr.h"

namespace game {

namespace {
constexpr int kLastStation = 4;
}  // namespace

// With kMusic at 0 and MusicIndex at 0, four presses play stations 1, 2, 3 and 4, and the fifth
// mutes and goes back to 0.
void RadioManager::play() {
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) {
        log().LogError("RadioManager: no level controller, the station button does nothing");
        return;
    }
    if (MusicIndex >= kLastStation) {
        gm->ToggleMusic();
        if (store().GetInt(keys::kMusic) != 0) return;
        // Whatever the switch did, this press leaves the music off.
        if (store().GetInt(keys::kRadio) == 0) {
            store().SetInt(keys::kRadio, 1);
            SetMusicOff(true);
        }
        // Back to 0 without playing: the next press unmutes and increments first, so it starts
        // station 1.
        MusicIndex = 0;
        return;
    }
    if (store().GetInt(keys::kMusic) != 0) return;
    if (store().GetInt(keys::kRadio) == 1) {
        store().SetInt(keys::kRadio, 0);
        SetMusicOff(false);
    }
    ++MusicIndex;
    PlayStation();
}

void RadioManager::Next() {
    if (AudioClip_Music.empty()) {
        log().LogError("RadioManager: no stations to step through");
        return;
    }
    // In 64 bits: scene data or a test may set MusicIndex to the largest int.
    MusicIndex = static_cast<int>((static_cast<int64_t>(MusicIndex) + 1) %
                                  static_cast<int64_t>(AudioClip_Music.size()));
    PlayStation();
}

void RadioManager::Previous() {
    if (AudioClip_Music.empty()) {
        log().LogError("RadioManager: no stations to step through");
        return;
    }
    // Zero or a negative index wraps to the last station. An index past the end only moves down by
    // one, and PlayStation rejects it while it is still out of range.
    MusicIndex = MusicIndex <= 0 ? static_cast<int>(AudioClip_Music.size()) - 1 : MusicIndex - 1;
    PlayStation();
}

void RadioManager::PlayStation() {
    // A rejected index is kept, and the source goes on with the clip it had.
    if (MusicIndex < 0 || MusicIndex >= static_cast<int>(AudioClip_Music.size()) ||
        !AudioClip_Music[MusicIndex]) {
        log().LogError("RadioManager: no station " + std::to_string(MusicIndex) + " (AudioClip_Music holds " +
                       std::to_string(AudioClip_Music.size()) + ")");
        return;
    }
    engine::AudioSource* source = AudioManager.Get();
    if (source == nullptr) return;
    source->clip = AudioClip_Music[static_cast<size_t>(MusicIndex)];
    source->Play();
}

void RadioManager::SetMusicOff(bool off) {
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) return;
    if (engine::GameObject* music = gm->music.Get())
        if (auto* source = music->GetComponent<engine::AudioSource>()) source->mute = off;
    if (engine::GameObject* lock = gm->radioLock.Get()) lock->SetActive(off);
}

void RadioManager::Bind(engine::BindingRegistry& r) {
    r.Type<RadioManager>()
        .Field("AudioManager", &RadioManager::AudioManager)
        .Custom("AudioClip_Music", ClipNames(&RadioManager::AudioClip_Music))
        .Field("MusicIndex", &RadioManager::MusicIndex)
        .Op("play", &RadioManager::play)
        .Op("Next", &RadioManager::Next)
        .Op("Previous", &RadioManager::Previous);
}

}  // namespace game
