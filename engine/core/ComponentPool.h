#pragma once

#include <cstddef>

namespace engine {

/// Where components live: size classes of 16 bytes carved from large blocks, so that components made
/// one after another sit side by side and the frame loop walks memory in order instead of hopping
/// between objects spread over the heap. Freed slots are reused by the next component of their size
/// class; blocks are kept for the life of the process. Sizes above the largest class, and every size
/// in builds with AddressSanitizer (so that it still sees each component's own allocation), go to the
/// global heap. One thread at a time, as for every object: an engine may be built on a worker and then
/// handed to the main thread.
class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
