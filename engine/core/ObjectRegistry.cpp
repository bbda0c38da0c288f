/*
 * Hands out and takes back numbered slots for live objects; raising a slot's generation on release
 * is what makes ids given out earlier fail Lookup.
 */
#include "engine/core/ObjectRegistry.h"

namespace engine {

ObjectRegistry* const ObjectRegistry::s_registry = new ObjectRegistry;

ObjectRegistry::Id ObjectRegistry::Register(Object* object) {
    uint32_t slot;
    if (!m_free.empty()) {
        // The slot freed last is reused first, with the generation Unregister left in it.
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[slot].object = object;
    return Id{slot, m_slots[slot].generation};
}

void ObjectRegistry::Unregister(Id id) {
    // A stale or repeated id stops here, so a slot cannot enter the free list twice.
    if (Lookup(id) == nullptr) return;
    Slot& s = m_slots[id.slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // wrapped: 0 means "none"
    m_free.push_back(id.slot);
}

}  // namespace engine
