#pragma once

namespace testing_support {

/// Counts heap allocations (every form of operator new) made on the calling thread while counting
/// is on. Only a program that links tests/support/AllocationCounter.cpp counts: that file replaces
/// the global operator new and delete with malloc-backed ones, so it goes into a program of its own.
/// With HAULROAD_ALLOC_TRACE set, the first five counted allocations print their call stacks to
/// stderr.
class AllocationCounter {
public:
    /// Sets the count to zero, with counting off.
    static void Reset();
    /// Counts from now on while `on`; the count carries on from where it was.
    static void Counting(bool on);
    /// The allocations counted since the last Reset.
    static long count();
};

}  // namespace testing_support
