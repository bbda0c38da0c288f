/*
 * Drives coroutines and named delayed calls from lists walked once per Resume and once per
 * FireInvokes. A routine runs to its first suspension inside Start; Schedule turns its wait into a
 * due frame or time, and later Resume passes step it until it finishes, is cancelled, or finds its
 * owner gone or inactive. Stopping flags entries and frees their coroutine frames without erasing
 * them, and additions made during a pass wait in side lists, so the vector being walked keeps its
 * elements in place.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Frame times are sums of 1/60 steps; a wait of exactly 1 s must not slip a frame on rounding.
constexpr double kEpsilon = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto* list : {&m_entries, &m_added})
        for (Entry& e : *list) Destroy(e);
}

// The null handle left here marks the entry as dead: Resume and Count skip it, the sweep in Resume
// erases it, and a second Destroy does nothing.
void RoutineScheduler::Destroy(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

// Reads the wait the routine left in its promise, so it must run after each suspension. A
// NextFrame wait made in frame 10 gets resumeFrame 11, so another Resume within frame 10 leaves it
// alone. A Signal wait has no deadline; Resume polls the signal instead.
void RoutineScheduler::Schedule(Entry& e) {
    const auto& p = e.handle.promise();
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            e.resumeFrame = m_time.frameCount() + 1;
            break;
        case WaitKind::GameSeconds:
            e.resumeAt = m_time.time() + p.waitSeconds;
            break;
        case WaitKind::RealSeconds:
            e.resumeAt = m_time.realtimeSinceStartup() + p.waitSeconds;
            break;
        case WaitKind::Signal:
            break;
    }
}

bool RoutineScheduler::Step(Entry& e) {
    // A coroutine frame must not be destroyed while it executes; with this flag set, Stop and
    // StopAll called from inside the routine only mark the entry cancelled.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) {
        if (e.handle.promise().error && onError) {
            try {
                std::rethrow_exception(e.handle.promise().error);
            } catch (const std::exception& ex) {
                onError(ex.what());
            } catch (...) {
                onError("unknown exception");
            }
        }
        return false;
    }
    // A routine cancelled during its own step ends here, at its suspension, and the caller frees
    // the frame.
    if (e.cancelled) return false;
    Schedule(e);
    return true;
}

// Returns 0 for an empty routine and also for one that finishes within this first step, so 0 does
// not by itself mean failure.
RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Entry e{m_nextId++, Handle<Component>(owner), routine.Release()};
    if (!e.handle) return 0;
    if (!Step(e)) {
        Destroy(e);
        return 0;
    }
    RoutineId id = e.id;
    (m_resuming ? m_added : m_entries).push_back(e);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto* list : {&m_entries, &m_added})
        for (Entry& e : *list)
            if (e.id == id) {
                e.cancelled = true;
                if (!e.running) Destroy(e);
            }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto* list : {&m_entries, &m_added})
        for (Entry& e : *list)
            if (e.owner.Get() == &owner) {
                e.cancelled = true;
                if (!e.running) Destroy(e);
            }
}

void RoutineScheduler::Resume() {
    m_resuming = true;
    const double now = m_time.time();
    const double real = m_time.realtimeSinceStartup();
    const uint64_t frame = m_time.frameCount();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.handle) continue;
        Component* owner = e.owner.Get();
        // Deactivating the owner ends the routine rather than pausing it: the frame is freed, and
        // reactivation does not bring it back.
        if (e.cancelled || owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            Destroy(e);
            continue;
        }
        const auto kind = e.handle.promise().waitKind;
        const auto& signal = e.handle.promise().signal;
        const bool due = kind == WaitKind::NextFrame     ? frame >= e.resumeFrame
                         : kind == WaitKind::GameSeconds ? now + kEpsilon >= e.resumeAt
                         : kind == WaitKind::Signal      ? signal == nullptr || signal->raised
                                                         : real + kEpsilon >= e.resumeAt;
        if (!due) continue;
        // Step may append to m_added, never to m_entries, so `e` stays valid.
        if (!Step(m_entries[i])) Destroy(m_entries[i]);
    }
    m_resuming = false;
    // Erasing waits until the index loop is over. Entries added and then stopped during the pass
    // have a null handle and are not carried over.
    std::erase_if(m_entries, [](const Entry& e) { return !e.handle; });
    for (Entry& e : m_added)
        if (e.handle) m_entries.push_back(e);
    m_added.clear();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto* list : {&m_entries, &m_added})
        for (const Entry& e : *list)
            if (e.handle && !e.cancelled) ++n;
    return n;
}

void RoutineScheduler::Invoke(Component& owner, std::string name, double delay, double interval) {
    Timer t{Handle<Component>(owner), std::move(name), m_time.time() + std::max(0.0, delay), interval};
    (m_firing ? m_addedTimers : m_timers).push_back(std::move(t));
}

// Only marks the timers, since a call fired by FireInvokes may cancel while that loop is indexing
// the list; FireInvokes skips and later erases them.
void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto* list : {&m_timers, &m_addedTimers})
        for (Timer& t : *list)
            if (t.owner.Get() == &owner && (name.empty() || t.name == name)) t.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto* list : {&m_timers, &m_addedTimers})
        for (const Timer& t : *list)
            if (!t.cancelled && t.owner.Get() == &owner && (name.empty() || t.name == name)) return true;
    return false;
}

void RoutineScheduler::FireInvokes(const std::function<void(Component&, const std::string&)>& call) {
    m_firing = true;
    const double now = m_time.time();
    for (size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i].cancelled) continue;
        Component* owner = m_timers[i].owner.Get();
        if (owner == nullptr) {
            m_timers[i].cancelled = true;
            continue;
        }
        if (now + kEpsilon < m_timers[i].at) continue;
        // The timer is updated before the call, so a one-shot no longer counts as invoking inside
        // its own callback. Repeats advance from the planned time, not from now: due at 1.0 with
        // interval 0.5 and fired at 1.3, the next is due at 1.5. After a long frame a timer fires
        // once per pass until it catches up.
        if (m_timers[i].interval > 0)
            m_timers[i].at += m_timers[i].interval;
        else
            m_timers[i].cancelled = true;
        const std::string name = m_timers[i].name;  // the call may add timers
        call(*owner, name);
    }
    m_firing = false;
    std::erase_if(m_timers, [](const Timer& t) { return t.cancelled; });
    for (Timer& t : m_addedTimers) m_timers.push_back(std::move(t));
    m_addedTimers.clear();
}

}  // namespace engine
