#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Component;

/// HTTP GET over libcurl. Transfers run on one worker thread (started with the first request), many
/// at a time; each completion is posted to the main thread through `post` and delivered there, never
/// on the worker. A request belongs to an owner: when the owner is gone by the time its answer is
/// delivered (or when DropOrphans sees it gone first), the transfer is abandoned and nothing is
/// called. Only http and https addresses are requested, redirects included. All members except the
/// worker's own are main thread only. Destroying the client aborts what is in flight, silently.
class HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;

    explicit HttpClient(Poster post);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `done` runs on the main thread with the outcome unless `owner` was destroyed.
    /// A refused address is reported the same way (in the next delivery), never synchronously.
    HttpRequestId Get(const HttpRequest& request, Component& owner, std::function<void(HttpResponse&&)> done);
    /// The same with any liveness test: `alive` is asked on the main thread before delivery.
    HttpRequestId Get(const HttpRequest& request, std::function<bool()> alive,
                      std::function<void(HttpResponse&&)> done);
    /// Abandons a request: no callback will run for it.
    void Cancel(HttpRequestId id);
    /// Abandons every request whose owner is gone, so a slow server is not waited for in vain.
    void DropOrphans();
    /// Requests started and not yet delivered (or abandoned).
    size_t Pending() const;
    /// Blocks until no transfer is running on the worker (their completions are posted by then). For
    /// runs on the virtual clock: a request then completes in the frame after it was made, however
    /// long it takes in real time (bounded by its own time-outs). `giveUp`, when given, is asked every
    /// few milliseconds and ends the wait early when it says true (a stop signal came).
    void WaitIdle(const std::function<bool()>& giveUp = {});
    /// Abandons every request in flight or queued: no callback runs for any of them (at shutdown, so a
    /// server that hangs does not hold the game up).
    void AbandonAll();

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};

}  // namespace engine
