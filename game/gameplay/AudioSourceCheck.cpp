#include "game/gameplay/AudioSourceCheck.h"

#include "engine/store/PersistentStore.h"

namespace game {

engine::Handle<AudioSourceCheck> AudioSourceCheck::instance;

void AudioSourceCheck::Start() {
    instance = *this;
    Sound(0);
}

void AudioSourceCheck::Sound(int a) {
    sourceArray.clear();
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>())
        sourceArray.emplace_back(source);
    if (a != 0) return;
    if (store().GetInt("Sound") != 1) return;
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->mute = true;
}

void AudioSourceCheck::MusicSourceEnable() {
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->SetEnabled(true);
}

void AudioSourceCheck::MusicSourceDisable() {
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->SetEnabled(false);
}

}  // namespace game
