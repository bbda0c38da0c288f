#pragma once

#include <cstdint>

namespace engine {

/// The engine's time service, sampled once per frame by the frame loop. Game time runs at the time
/// scale (0 = paused), real time always runs. Physics steps are fixed at `fixedDeltaTime` of game time
/// and do not run while the scale is 0. Read-only for game code except the time scale.
class Time {
public:
    /// Game seconds of the current frame, or the fixed step while a physics step runs.
    double deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    double unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double fixedDeltaTime() const { return m_fixedDeltaTime; }
    /// Game seconds since the engine started (at the start of this frame).
    double time() const { return m_time; }
    double realtimeSinceStartup() const { return m_realtime; }
    double timeScale() const { return m_timeScale; }
    void SetTimeScale(double scale) { m_timeScale = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    /// Longest game-time frame; a stall (a debugger, a slow load) does not turn into a burst of steps.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

private:
    friend class Engine;
    double m_deltaTime = 0;
    double m_unscaledDeltaTime = 0;
    double m_fixedDeltaTime = 0.02;
    double m_time = 0;
    double m_realtime = 0;
    double m_timeScale = 1;
    double m_fixedAccumulator = 0;
    uint64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

}  // namespace engine
