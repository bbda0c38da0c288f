#include "engine/anim/ParticleSystem.h"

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
    if (!m_playing || loop) return;
    m_time += time().deltaTime();
    if (m_time >= duration) m_playing = false;
}

}  // namespace engine
