#include "game/gameplay/SoundMngr.h"

#include "engine/core/Engine.h"

namespace game {

engine::Handle<SoundMngr> SoundMngr::instance;

void SoundMngr::Start() {
    if (instance.Get() == nullptr) {
        instance = *this;
        engine().DontDestroyOnLoad(gameObject());
        return;
    }
    if (instance.Get() != this) engine().DestroyImmediate(gameObject());
}

const engine::AudioClipRef* SoundMngr::Clip(ClipsList which) {
    const auto index = static_cast<size_t>(which);
    if (index >= clips.size() || !clips[index]) {
        log().LogError("SoundMngr: no clip at index " + std::to_string(index) + " (clips holds " +
                       std::to_string(clips.size()) + ")");
        return nullptr;
    }
    return &clips[index];
}

void SoundMngr::PlayClip(ClipsList which) {
    if (const auto* clip = Clip(which)) PlayAudio(*clip);
}

void SoundMngr::PlayAudio(const engine::AudioClipRef& clip) {
    if (auto* source = audioSource.Get()) source->PlayOneShot(clip);
}

void SoundMngr::HornButton() {
    if (m_isOffHorn) return;
    PlayClip(ClipsList::HornButton);
    m_isOffHorn = true;
}

void SoundMngr::Update() {
    auto* source = audioSource.Get();
    if (source == nullptr || !source->isPlaying()) m_isOffHorn = false;
}

void SoundMngr::Refuel(bool loop) {
    auto* source = audioSource.Get();
    const auto* clip = Clip(ClipsList::Refuel);
    if (source == nullptr || clip == nullptr) return;
    source->Stop();
    source->loop = loop;
    source->clip = *clip;
    source->Play();
}

void SoundMngr::StopSound() {
    if (auto* source = audioSource.Get()) {
        source->Stop();
        source->loop = false;
    }
}

void SoundMngr::StopRefuelSound() {
    auto* source = audioSource.Get();
    const auto index = static_cast<size_t>(ClipsList::Refuel);
    if (source != nullptr && index < clips.size() && source->clip && source->clip == clips[index])
        StopSound();
}

void SoundMngr::PlayRefuelSound() {
    auto* source = audioSource.Get();
    const auto index = static_cast<size_t>(ClipsList::Refuel);
    if (source != nullptr && index < clips.size() && source->clip && source->clip == clips[index])
        Refuel(true);
}

}  // namespace game
