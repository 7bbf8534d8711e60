#pragma once

// Counts heap allocations in a benchmark program, so a benchmark can show that a warm frame
// allocates nothing. Include it in exactly one file of a program: it replaces the global
// operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<long> allocationCount{0};

// Heap allocations since the program started.
inline long Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}

}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size > 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

// The counting operator new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
