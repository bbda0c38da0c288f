#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/util/Coroutine.h"

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Signal };

/// Raised on the main thread by whatever a routine waits for (a finished HTTP request); the scheduler
/// resumes the routine in the first pass that sees it raised. Shared between the waiter and the
/// raiser, so either may go first.
struct RoutineSignal {
    bool raised = false;
};

/// A timed routine: a C++20 coroutine returning Routine, started with Component::StartCoroutine. It
/// runs at once up to its first co_await; the engine resumes it once per frame after the frame update
/// when its wait is over. A routine belongs to the component that started it: it is dropped at its next
/// suspension once that component's object is deactivated or destroyed (the step in progress always
/// finishes). Write routines as member functions; never as capturing lambdas (their captures die first).
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double waitSeconds = 0;
        std::shared_ptr<const RoutineSignal> signal;  // for WaitKind::Signal
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using HandleType = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame to the scheduler, which destroys it.
    HandleType Release() { return std::exchange(m_handle, {}); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    HandleType m_handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    // void-returning await_suspend: no symmetric transfer, which the browser toolchain lacks.
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume after `seconds` of game time; a time scale of 0 holds it.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(double s) : detail::WaitAwaiter{WaitKind::GameSeconds, s} {}
};
/// Resume after `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(double s) : detail::WaitAwaiter{WaitKind::RealSeconds, s} {}
};
/// Resume in the next frame.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : detail::WaitAwaiter{WaitKind::NextFrame, 0} {}
};

}  // namespace engine
