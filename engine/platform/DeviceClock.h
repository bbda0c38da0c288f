#pragma once

#include <functional>

#include "engine/time/DateTime.h"

namespace engine {

/// The device's own date and time, as the phone's clock shows it, in its time zone. With the steady
/// clock (the window) it reads the machine's clock. In headless runs it starts at the machine's time
/// and then moves only with the engine's virtual clock, so a run is not at the mercy of the wall clock;
/// tests and scenarios set it and make it jump. Set or jumped, it goes on with the engine's real time.
/// Owned by the platform; main thread only.
class DeviceClock {
public:
    /// The date and time now.
    DateTime Now() const;
    /// From now on the clock shows `at` (in its offset), moving on from there.
    void Set(const DateTime& at);
    /// Moves the clock by `span`, as a player changing the date or a long absence does.
    void Advance(TimeSpan span);
    /// Wiring by the engine: `seconds` is its real time; `machine` makes an unset clock read the
    /// machine's clock instead (the window build).
    void UseRealTime(std::function<double()> seconds, bool machine);

private:
    double Seconds() const { return m_seconds ? m_seconds() : 0.0; }

    std::function<double()> m_seconds;
    bool m_machine = false;
    bool m_set = false;
    DateTime m_base = DateTime::SystemNow();
    double m_baseSeconds = 0;
    TimeSpan m_jump;
};

}  // namespace engine
