/*
 * Turns the engine's real time into a deadline on the wall clock and sleeps until it is reached,
 * both clocks being counted from the end of the first frame.
 */
#include "app/FramePacer.h"

#include <thread>

#include "engine/core/Engine.h"

namespace app {

void FramePacer::SleepUntil(std::chrono::steady_clock::time_point t) {
    std::this_thread::sleep_until(t);
}

FramePacer::WallClock FramePacer::Steady() {
    return {[] { return std::chrono::steady_clock::now(); }, [](TimePoint t) { SleepUntil(t); }};
}

FramePacer::FramePacer(engine::Engine& engine) : FramePacer(engine, Steady()) {}

FramePacer::FramePacer(engine::Engine& engine, WallClock clock) : m_engine(engine), m_clock(std::move(clock)) {}

void FramePacer::FrameEnd(double /*realDt*/) {
    const double realtime = m_engine.time().realtimeSinceStartup();
    if (!m_anchored) {
        m_anchored = true;
        m_start = m_clock.now();
        m_startRealtime = realtime;
        return;
    }
    // Counted from the anchor, not from the previous frame, so a late frame is made up by shorter
    // waits after it.
    const auto due = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(realtime - m_startRealtime));
    const TimePoint target = m_start + due;
    if (m_clock.now() < target) m_clock.sleepUntil(target);
}

}  // namespace app
