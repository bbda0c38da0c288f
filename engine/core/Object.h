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

    ObjectRegistry::Id Id() const { return m_id; }
    bool IsAlive() const { return !m_dead; }

protected:
    friend class Engine;
    void MarkDead() {
        if (m_dead) return;
        m_dead = true;
        ObjectRegistry::Get().Unregister(m_id);
    }

private:
    ObjectRegistry::Id m_id;
    bool m_dead = false;
};

}  // namespace engine
