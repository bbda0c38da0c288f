#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace engine {

class Component;
class Time;

/// Identifies a started routine, for StopCoroutine. 0 is none.
using RoutineId = uint64_t;

/// Runs the timed routines and the delayed calls by name of one engine. Main thread only. Routines
/// started while the scheduler is resuming others join the list and run from the next pass.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` up to its first suspension now and keeps it if it did not finish.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    /// Drops every routine of `owner` at its next suspension (at once when it is not running).
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over.
    void Resume();
    size_t Count() const;

    /// Calls bound operation `name` of `owner` after `delay` game seconds, then every `interval`
    /// seconds when `interval` > 0.
    void Invoke(Component& owner, std::string name, double delay, double interval);
    void CancelInvoke(const Component& owner, std::string_view name);  // empty name: all of them
    bool IsInvoking(const Component& owner, std::string_view name) const;
    /// Fires the delayed calls that are due; `call` performs one.
    void FireInvokes(const std::function<void(Component&, const std::string&)>& call);

    /// Reports an exception that escaped a routine (the routine is dropped).
    std::function<void(const std::string&)> onError;

private:
    struct Entry {
        RoutineId id = 0;
        Handle<Component> owner;
        Routine::HandleType handle;
        double resumeAt = 0;
        uint64_t resumeFrame = 0;
        bool cancelled = false;
        bool running = false;
    };
    struct Timer {
        Handle<Component> owner;
        std::string name;
        double at;
        double interval;
        bool cancelled = false;
    };

    void Schedule(Entry& e);
    bool Step(Entry& e);  // returns false when the entry is finished
    void Destroy(Entry& e);

    const Time& m_time;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;
    std::vector<Timer> m_timers;
    std::vector<Timer> m_addedTimers;
    RoutineId m_nextId = 1;
    bool m_resuming = false;
    bool m_firing = false;
};

}  // namespace engine
