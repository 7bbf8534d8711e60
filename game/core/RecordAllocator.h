/*
 * Passes a container's or shared pointer's typed requests on to the shared record pools, turning
 * element counts into bytes.
 */
#pragma once

#include <cstddef>

#include "game/core/RecordMemory.h"

namespace game {

// A standard allocator over RecordMemory, for std::allocate_shared of event records.
template <class T>
class RecordAllocator {
public:
    using value_type = T;

    RecordAllocator() noexcept = default;
    // allocate_shared rebinds the allocator to its own combined block type, which needs this
    // conversion; there is no state to carry over.
    template <class U>
    RecordAllocator(const RecordAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= RecordMemory::GRANULE, "record blocks are 16-byte aligned");
        return static_cast<T*>(RecordMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { RecordMemory::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const RecordAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace game
