/*
 * Turns game time into a 0..1 progress for a clip's pose function: Play resets the clock and
 * Update moves it on, and both look the clip up by name afresh, so changing `clip` midway poses
 * the new one at the time already run.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void Animation::Bind(BindingRegistry& r) {
    r.Type<Animation>()
        .Field("clip", &Animation::clip)
        .Custom("enabled", EnabledField())
        .Getter<Animation>("isPlaying", [](Animation& a) { return a.isPlaying(); })
        .Getter<Animation>("playCount", [](Animation& a) { return a.playCount(); })
        .Op("Play", &Animation::Play)
        .Op("Stop", &Animation::Stop);
}

const Animation::Clip* Animation::Current() const {
    for (const Clip& c : clips)
        if (c.name == clip) return &c;
    return nullptr;
}

void Animation::Play() {
    m_playing = true;
    m_time = 0;
    ++m_playCount;
    if (const Clip* c = Current(); c != nullptr && c->pose) c->pose(gameObject(), 0.0f);
}

void Animation::Stop() {
    m_playing = false;
}

void Animation::Update() {
    if (!m_playing) return;
    m_time += time().deltaTime();
    const Clip* c = Current();
    // The 0.001 floor keeps the division below from dividing by zero; a name not in `clips` runs
    // for 1 second.
    const double length = c != nullptr ? std::max(c->length, 0.001f) : 1.0;
    if (m_time >= length) {
        // Holding the time at the length makes the last pose get exactly 1, however far the frame
        // ran over.
        m_time = length;
        m_playing = false;
    }
    if (c != nullptr && c->pose) c->pose(gameObject(), static_cast<float>(m_time / length));
}

}  // namespace engine
