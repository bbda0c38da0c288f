#pragma once

#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/routines/Routine.h"

namespace engine {

/// An HTTP GET awaited from a routine: `HttpResponse r = co_await HttpTask(engine().http(), request);`.
/// The request starts when the task is made; the routine resumes on the main thread in the frame that
/// delivers the answer. When the routine is dropped (its object deactivated or destroyed) the task goes
/// with it and the request is abandoned without a callback. Await a task once, from a Routine only.
class HttpTask {
public:
    HttpTask(HttpClient& client, const HttpRequest& request);

    bool await_ready() const noexcept { return m_state->signal.raised; }
    // void-returning await_suspend: no symmetric transfer, which the browser toolchain lacks.
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().waitKind = WaitKind::Signal;
        h.promise().signal = std::shared_ptr<const RoutineSignal>(m_state, &m_state->signal);
    }
    HttpResponse await_resume() const { return std::move(m_state->response); }

private:
    struct State {
        RoutineSignal signal;
        HttpResponse response;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace engine
