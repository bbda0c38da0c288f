/*
 * Routes the program's operator new forms defined here through Allocate, which adds to the calling
 * thread's count while its flag is on and then takes the memory from malloc; the deletes hand it
 * back to free. Reset comes before Counting(true), since it also switches counting off.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;
bool g_trace = false;

void* Allocate(std::size_t size) {
    if (t_counting) {
        // Counted before malloc runs, so a request that then fails counts too.
        ++t_allocations;
        if (g_trace && t_allocations <= 5) {
            void* frames[32];
            const int n = backtrace(frames, 32);
            // Writes straight to the descriptor; backtrace_symbols would malloc its result in the
            // middle of an allocation.
            backtrace_symbols_fd(frames, n, STDERR_FILENO);
            (void)!write(STDERR_FILENO, "----\n", 5);
        }
    }
    // malloc(0) may return null, which would look like exhausted memory here, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_support {

void AllocationCounter::Reset() {
    t_counting = false;
    t_allocations = 0;
    g_trace = std::getenv("HAULROAD_ALLOC_TRACE") != nullptr;
    if (g_trace) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before counting starts
    }
}

void AllocationCounter::Counting(bool on) {
    t_counting = on;
}

long AllocationCounter::count() {
    return t_allocations;
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms too (the standard library's temporary buffers use them): every form that the
// deletes below free must come from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        // The failed request becomes null, as an exception leaving a noexcept function would end
        // the program.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
