/*
 * Tracks whether an effect is playing by counting game time in Update from the zero that Play
 * sets.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0;
    ++m_playCount;
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::Update() {
    // A looping effect returns before its time advances, so it runs until Stop; if `loop` is
    // cleared midway, the duration starts to count from then.
    if (!m_playing || loop) return;
    m_time += time().deltaTime();
    if (m_time >= duration) m_playing = false;
}

void ParticleSystem::Bind(BindingRegistry& r) {
    r.Type<ParticleSystem>()
        .Getter<ParticleSystem>("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
        .Getter<ParticleSystem>("playCount", [](ParticleSystem& p) { return p.playCount(); })
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop);
}

}  // namespace engine
