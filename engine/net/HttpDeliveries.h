#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Component;

/// An HTTP client's record of the requests it was asked for and not yet delivered: the request, the
/// test of whether whoever asked is still there, and what to call with the answer. Answers reach
/// their callers only through Post, which hands them to the main thread's queue; the delivery there
/// calls back once, unless the request was removed or its asker is gone by then. Main thread only,
/// except Post, which any thread may call. Owned through a shared_ptr by its client; an answer posted
/// for a record that is gone by its delivery is dropped.
class HttpDeliveries : public std::enable_shared_from_this<HttpDeliveries> {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Done = std::function<void(HttpResponse&&)>;

    /// What Admit gave: the request's id, and whether its transfer is to start.
    struct Admission {
        HttpRequestId id = 0;
        bool start = false;
    };

    explicit HttpDeliveries(Poster post) : m_post(std::move(post)) {}

    /// The liveness test of a request that belongs to `owner`: true while the component exists.
    static std::function<bool()> WhileAlive(Component& owner);

    /// Records a request under a new id (counting from 1).
    HttpRequestId Add(const HttpRequest& request, std::function<bool()> alive, Done done);
    /// Records a request as Add does. An address that may not be requested (HttpOutcome::RefuseAddress)
    /// is answered with the refusal in the next delivery, never synchronously, and is not to start.
    Admission Admit(const HttpRequest& request, std::function<bool()> alive, Done done);
    /// The request recorded under `id`, or null once it was delivered or removed. Valid until the
    /// record next changes.
    const HttpRequest* Find(HttpRequestId id) const;
    /// Forgets a request: no callback will run for it. False when there was none under `id`.
    bool Remove(HttpRequestId id);
    /// Forgets every request, without a callback.
    void Clear() { m_entries.clear(); }
    /// The ids of every request recorded, and of those whose asker is gone.
    std::vector<HttpRequestId> Ids() const;
    std::vector<HttpRequestId> Orphans() const;
    size_t Size() const { return m_entries.size(); }

    /// Queues `response` for delivery on the main thread. Any thread.
    void Post(HttpRequestId id, HttpResponse&& response);

private:
    struct Entry {
        HttpRequest request;
        std::function<bool()> alive;
        Done done;
    };
    void Deliver(HttpRequestId id, HttpResponse&& response);

    Poster m_post;
    std::unordered_map<HttpRequestId, Entry> m_entries;
    HttpRequestId m_nextId = 1;
};

}  // namespace engine
