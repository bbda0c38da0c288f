#pragma once

#include "engine/core/ObjectRegistry.h"

namespace engine {

/// Base of everything a handle can point at (game objects and components). Registers itself on
/// construction; `MarkDead` (or destruction) makes every handle to it read as none at once, even
/// while its memory is still kept until the end of the frame.
class Object {
public:
    Object() : m_id(ObjectRegistry::Get().Register(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { MarkDead(); }

    /// Its registry id; generation 0 (no object's) once it is dead.
    ObjectRegistry::Id Id() const { return m_id; }
    bool IsAlive() const { return m_id.generation != 0; }

protected:
    friend class Engine;
    void MarkDead() {
        if (!IsAlive()) return;
        ObjectRegistry::Get().Unregister(m_id);
        m_id.generation = 0;
    }

private:
    // Its liveness is the id's generation, not a flag of its own: no padding after the id, so a
    // component's own fields follow at once and it stays small.
    ObjectRegistry::Id m_id;
};

}  // namespace engine
