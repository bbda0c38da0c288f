#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

/// Process-wide table of live engine objects, indexed by slot. Each slot carries a generation that is
/// raised when its object dies, so a handle to a dead object can never reach the object that reuses the
/// slot. Main thread only.
class ObjectRegistry {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;  // 0 is never a live generation
    };

    static ObjectRegistry& Get() { return *s_registry; }

    Id Register(Object* object);
    void Unregister(Id id);
    /// The object behind `id`, or nullptr when it has died since.
    Object* Lookup(Id id) const {
        if (id.generation == 0 || id.slot >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        uint32_t generation = 1;
        Object* object = nullptr;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    // Never destroyed, so objects torn down during exit still find it.
    static ObjectRegistry* const s_registry;
};

}  // namespace engine
