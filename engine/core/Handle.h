#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A generation-checked reference to a game object or component. It reads as none once its target is
/// destroyed (at once or at the end of the frame) or its scene is unloaded, so it is the only kind of
/// reference game code keeps across frames. Cheap to copy. Main thread only.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr && target->IsAlive()) m_id = target->Id();
    }
    Handle(T& target) : Handle(&target) {}

    /// The target, or nullptr when it is gone.
    T* Get() const { return static_cast<T*>(ObjectRegistry::Get().Lookup(m_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const {
        return m_id.slot == other.m_id.slot && m_id.generation == other.m_id.generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { m_id = {}; }

    /// A handle of a derived type, or none when the target is not one.
    template <typename U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

private:
    ObjectRegistry::Id m_id;
};

}  // namespace engine
