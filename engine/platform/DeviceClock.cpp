/*
 * Works out the time on demand from a base, the seconds elapsed since and the summed jumps.
 */
#include "engine/platform/DeviceClock.h"

namespace engine {

DateTime DeviceClock::Now() const {
    if (m_machine && !m_set) return DateTime::SystemNow() + m_jump;
    // Set to 12:00 at second 50 and advanced one hour, it shows 13:00:10 at second 60.
    return m_base + TimeSpan::FromSeconds(Seconds() - m_baseSeconds) + m_jump;
}

void DeviceClock::Set(const DateTime& at) {
    m_base = at;
    m_baseSeconds = Seconds();
    m_jump = {};
    m_set = true;
}

void DeviceClock::Advance(TimeSpan span) {
    m_jump = m_jump + span;
}

void DeviceClock::UseRealTime(std::function<double()> seconds, bool machine) {
    m_seconds = std::move(seconds);
    m_machine = machine;
    m_baseSeconds = Seconds();
}

}  // namespace engine
