#include "app/FramePacer.h"

#include <thread>

#include "engine/core/Engine.h"

namespace app {

FramePacer::FramePacer(engine::Engine& engine)
    : m_engine(engine),
      m_start(std::chrono::steady_clock::now()),
      m_startRealtime(engine.time().realtimeSinceStartup()) {}

void FramePacer::FrameEnd(double /*realDt*/) {
    const double due = m_engine.time().realtimeSinceStartup() - m_startRealtime;
    const auto target = m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(due));
    std::this_thread::sleep_until(target);
}

}  // namespace app
