/*
 * Scales an object up and back along half a sine wave, timed by the frame clock. Play resets the
 * clock and Update advances it until the duration is used up.
 */
#include "kits/tween/TweenAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace kits {

void TweenAnimation::Play() {
    m_playing = true;
    m_elapsed = 0;
    m_scale = 1.0f;
    ++m_playCount;
}

void TweenAnimation::Update() {
    if (!m_playing) return;
    m_elapsed += time().deltaTime();
    // Tested before the division below, so a zero or negative duration ends the tween on its first
    // update.
    if (duration <= 0 || m_elapsed >= duration) {
        m_playing = false;
        m_scale = 1.0f;
        return;
    }
    const double phase = m_elapsed / duration;
    // With the defaults, 0.1 s in gives phase 0.25 and a scale of about 1.106.
    m_scale = 1.0f + amplitude * static_cast<float>(std::sin(phase * std::numbers::pi));
}

void TweenAnimation::Bind(engine::BindingRegistry& r) {
    r.Type<TweenAnimation>()
        .Field("duration", &TweenAnimation::duration)
        .Getter<TweenAnimation>("isPlaying", [](TweenAnimation& t) { return t.isPlaying(); })
        .Getter<TweenAnimation>("playCount", [](TweenAnimation& t) { return t.playCount(); })
        .Op("Play", &TweenAnimation::Play);
}

}  // namespace kits
