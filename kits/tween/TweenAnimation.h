#pragma once

#include "engine/core/Component.h"

namespace kits {

/// Stand-in for the platform's tween component: a short scale "pop" that draws the eye to a control.
/// Play starts it from the beginning; it runs for `duration` seconds of game time, then stops with the
/// object at its resting scale. `scale` is the factor the window build draws the object with.
class TweenAnimation : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TweenAnimation";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float duration = 0.4f;
    /// Extra size at the peak of the pop (0.15 = 15 % larger half-way through).
    float amplitude = 0.15f;

    /// Starts (or restarts) the tween.
    void Play();
    bool isPlaying() const { return m_playing; }
    int playCount() const { return m_playCount; }
    /// The size factor now: 1 at rest, 1 + amplitude at the peak.
    float scale() const { return m_scale; }

    void Update() override;

private:
    bool m_playing = false;
    int m_playCount = 0;
    double m_elapsed = 0;
    float m_scale = 1.0f;
};

}  // namespace kits
