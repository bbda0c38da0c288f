#pragma once

#include <chrono>

namespace engine {

/// Where the engine's real time comes from. The window build uses the steady clock; headless runs and
/// tests use a virtual clock that moves only when told, so a 10 s wait costs no wall time.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary start; never decreases.
    virtual double Now() const = 0;
};

/// The machine's steady clock.
class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

/// A clock that advances only through Advance.
class VirtualClock final : public Clock {
public:
    double Now() const override { return m_now; }
    void Advance(double seconds) {
        if (seconds > 0) m_now += seconds;
    }

private:
    double m_now = 0;
};

}  // namespace engine
