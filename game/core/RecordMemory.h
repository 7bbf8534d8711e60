#pragma once

#include <cstddef>

namespace game {

// Recycled memory for event records. A battle creates several records per hit and frees them
// a frame later at most; reusing their blocks keeps a running battle off the heap. Blocks
// come in size classes of 16 bytes up to MAX_POOLED_BYTES; larger requests go to the heap.
// Main thread only, as all game code. Sanitizer builds use the heap throughout, so that a
// record used after its release is still caught.
class RecordMemory {
public:
    static constexpr size_t GRANULE = 16;
    static constexpr size_t MAX_POOLED_BYTES = 256;

    static void* Allocate(size_t bytes);
    static void Release(void* block, size_t bytes) noexcept;
    // Blocks handed out and not yet released, over all size classes.
    static size_t BlocksInUse();
};

}  // namespace game
