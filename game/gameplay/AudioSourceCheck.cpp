/*
 * Gathers the audio sources under one object and mutes or switches them as a group. Start collects
 * them through Sound, and the two MusicSource methods then work on that stored list, so they reach
 * only what the last collection found.
 */
#include "game/gameplay/AudioSourceCheck.h"

#include "engine/bindings/Bindings.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"

namespace game {

engine::Handle<AudioSourceCheck> AudioSourceCheck::instance;

void AudioSourceCheck::Start() {
    instance = *this;
    Sound(0);
}

void AudioSourceCheck::Sound(int a) {
    // Rebuilt on each call, so sources added since the last one are picked up.
    sourceArray.clear();
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>())
        sourceArray.emplace_back(source);
    // A nonzero argument only refreshes the list and leaves every mute state alone.
    if (a != 0) return;
    if (store().GetInt(keys::kSound) != 1) return;
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->mute = true;
}

void AudioSourceCheck::MusicSourceEnable() {
    // Handles whose source is gone are passed over.
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->SetEnabled(true);
}

void AudioSourceCheck::MusicSourceDisable() {
    for (auto& h : sourceArray)
        if (auto* source = h.Get()) source->SetEnabled(false);
}

void AudioSourceCheck::Bind(engine::BindingRegistry& r) {
    r.Type<AudioSourceCheck>()
        .StaticField("instance", &AudioSourceCheck::instance)
        .Field("sourceArray", &AudioSourceCheck::sourceArray)
        .Op("Sound", &AudioSourceCheck::Sound)
        .Op("MusicSourceEnable", &AudioSourceCheck::MusicSourceEnable)
        .Op("MusicSourceDisable", &AudioSourceCheck::MusicSourceDisable);
}

}  // namespace game
