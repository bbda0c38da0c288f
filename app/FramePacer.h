#pragma once

#include <chrono>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace app {

/// Holds each frame back until the wall clock has caught up with the engine's real time, so a run
/// on the virtual clock plays at the speed a listener hears it. Main thread only.
class FramePacer : public engine::EngineSystem {
public:
    explicit FramePacer(engine::Engine& engine);
    void FrameEnd(double realDt) override;

private:
    engine::Engine& m_engine;
    std::chrono::steady_clock::time_point m_start;
    double m_startRealtime;
};

}  // namespace app
