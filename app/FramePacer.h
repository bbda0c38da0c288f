#pragma once

#include <chrono>
#include <functional>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace app {

/// Holds each frame back until the wall clock has caught up with the engine's real time, so a run
/// on the virtual clock plays at the speed a listener hears it. On the steady clock (the window
/// build) engine time already is wall time and it never waits. The pace is anchored at the end of the
/// first frame it sees, so time spent before (booting, opening devices) is not waited out again.
/// Main thread only.
class FramePacer : public engine::EngineSystem {
public:
    static void SleepUntil(std::chrono::steady_clock::time_point t);
    using TimePoint = std::chrono::steady_clock::time_point;
    /// The wall clock and the way to wait on it; the steady clock and a real sleep unless a test
    /// injects its own.
    struct WallClock {
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> sleepUntil;
    };
    static WallClock Steady();

    explicit FramePacer(engine::Engine& engine);
    FramePacer(engine::Engine& engine, WallClock clock);
    void FrameEnd(double realDt) override;

private:
    engine::Engine& m_engine;
    WallClock m_clock;
    bool m_anchored = false;
    TimePoint m_start{};
    double m_startRealtime = 0;
};

}  // namespace app
