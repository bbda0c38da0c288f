/*
 * Hands out component memory in fixed slot sizes. A request is turned into a size class, served
 * from that class's list of freed slots if it has one, and otherwise cut from the class's current
 * block. Allocation and release must both see the same size, because the class is worked out from
 * it each time and not stored with the slot.
 */
#include "engine/core/ComponentPool.h"

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HAULROAD_POOL_COMPONENTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HAULROAD_POOL_COMPONENTS 0
#endif
#endif
#ifndef HAULROAD_POOL_COMPONENTS
#define HAULROAD_POOL_COMPONENTS 1
#endif

namespace engine {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // up to 512 bytes
constexpr std::size_t kBlockBytes = 64 * 1024;

// Written into the freed slot itself, so the free list needs no memory of its own; the smallest
// slot, 16 bytes, has room for the pointer.
struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    std::array<FreeSlot*, kClasses> free{};
    std::array<unsigned char*, kClasses> cursor{};
    std::array<std::size_t, kClasses> left{};
    std::vector<unsigned char*> blocks;

    void* Allocate(std::size_t cls) {
        if (FreeSlot* slot = free[cls]) {
            free[cls] = slot->next;
            return slot;
        }
        const std::size_t bytes = (cls + 1) * kGranule;
        // A tail too short for one slot is left unused: 48-byte slots fit 1365 times in a block,
        // with 16 bytes over.
        if (left[cls] < bytes) {
            // Each size class carves its own blocks, so a class's components stay together.
            auto* block = static_cast<unsigned char*>(::operator new(kBlockBytes, std::align_val_t{kGranule}));
            blocks.push_back(block);
            cursor[cls] = block;
            left[cls] = kBlockBytes;
        }
        void* p = cursor[cls];
        cursor[cls] += bytes;
        left[cls] -= bytes;
        return p;
    }

    void Free(void* p, std::size_t cls) noexcept {
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = free[cls];
        free[cls] = slot;
    }
};

// Never destroyed: components may still be freed while the process exits.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Rounds up to whole granules: 32 bytes gives class 1, 33 gives class 2 with 48-byte slots, and
// 513 gives 32, which is past the last class.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!HAULROAD_POOL_COMPONENTS || ClassOf(size) >= kClasses) return ::operator new(size);
    return ThePool().Allocate(ClassOf(size));
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    if (!HAULROAD_POOL_COMPONENTS || ClassOf(size) >= kClasses) {
        ::operator delete(p);
        return;
    }
    ThePool().Free(p, ClassOf(size));
}

}  // namespace engine
