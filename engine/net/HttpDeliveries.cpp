/*
 * Keeps requests in a map by id until their answers are delivered. Add or Admit records one, Post
 * queues its answer through the poster, and Deliver looks the id up again, so a removal in between
 * wins. Post leaves the map alone, which has no lock.
 */
#include "engine/net/HttpDeliveries.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/HttpOutcome.h"

namespace engine {

std::function<bool()> HttpDeliveries::WhileAlive(Component& owner) {
    // Captures a handle instead of the reference, so the test can still be asked after the
    // component is destroyed.
    return [h = Handle<Component>(owner)] { return h.Get() != nullptr; };
}

HttpRequestId HttpDeliveries::Add(const HttpRequest& request, std::function<bool()> alive, Done done) {
    const HttpRequestId id = m_nextId++;
    m_entries.emplace(id, Entry{request, std::move(alive), std::move(done)});
    return id;
}

HttpDeliveries::Admission HttpDeliveries::Admit(const HttpRequest& request, std::function<bool()> alive,
                                                Done done) {
    const HttpRequestId id = Add(request, std::move(alive), std::move(done));
    if (auto refused = HttpOutcome::RefuseAddress(request)) {
        // The entry must already be recorded here, because Deliver drops an answer whose id it
        // cannot find.
        Post(id, std::move(*refused));
        return {id, false};
    }
    return {id, true};
}

const HttpRequest* HttpDeliveries::Find(HttpRequestId id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second.request;
}

bool HttpDeliveries::Remove(HttpRequestId id) {
    return m_entries.erase(id) != 0;
}

std::vector<HttpRequestId> HttpDeliveries::Ids() const {
    std::vector<HttpRequestId> ids;
    ids.reserve(m_entries.size());
    for (const auto& [id, entry] : m_entries) ids.push_back(id);
    return ids;
}

std::vector<HttpRequestId> HttpDeliveries::Orphans() const {
    std::vector<HttpRequestId> gone;
    // Only collects ids, as erasing inside this loop would invalidate its iterator.
    for (const auto& [id, entry] : m_entries)
        if (entry.alive && !entry.alive()) gone.push_back(id);
    return gone;
}

void HttpDeliveries::Post(HttpRequestId id, HttpResponse&& response) {
    m_post([weak = weak_from_this(), id, response = std::move(response)]() mutable {
        if (auto self = weak.lock()) self->Deliver(id, std::move(response));
    });
}

void HttpDeliveries::Deliver(HttpRequestId id, HttpResponse&& response) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return;
    // Taken out and erased before the callback runs, so `done` may add or remove requests without
    // touching the entry in use.
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    if (entry.alive && !entry.alive()) return;
    entry.done(std::move(response));
}

}  // namespace engine
