/*
 * Serves small blocks from one free list per size class and passes other sizes to the global heap.
 * An empty list is refilled with a whole chunk of blocks, and a released block goes to the front
 * of its list, so the last one freed is the next one reused. Chunks stay owned by the pools and
 * are not given back while the program runs.
 */
#include "game/core/RecordMemory.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace game {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr size_t kClassCount = RecordMemory::MAX_POOLED_BYTES / RecordMemory::GRANULE;
constexpr size_t kBlocksPerChunk = 64;

// A free list threaded through the released blocks of one size class.
struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kClassCount> free{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    size_t inUse = 0;
};

Pools& State() {
    static Pools pools;
    return pools;
}

// Rounds up to whole granules, counted from 0: 1 to 16 bytes give class 0, 17 give 1, 256 give 15.
// Zero would wrap around, so callers sort it out first.
size_t ClassOf(size_t bytes) {
    return (bytes + RecordMemory::GRANULE - 1) / RecordMemory::GRANULE - 1;
}

void Refill(Pools& pools, size_t sizeClass) {
    const size_t blockBytes = (sizeClass + 1) * RecordMemory::GRANULE;
    auto chunk = std::make_unique<std::byte[]>(blockBytes * kBlocksPerChunk);
    for (size_t i = 0; i < kBlocksPerChunk; ++i) {
        // Block sizes are multiples of the granule, so each block keeps the alignment of the
        // chunk's start.
        auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * blockBytes);
        block->next = pools.free[sizeClass];
        pools.free[sizeClass] = block;
    }
    pools.chunks.push_back(std::move(chunk));
}

}  // namespace

void* RecordMemory::Allocate(size_t bytes) {
    Pools& pools = State();
    ++pools.inUse;
    if (!kPooling || bytes == 0 || bytes > MAX_POOLED_BYTES) {
        return ::operator new(bytes);
    }
    const size_t sizeClass = ClassOf(bytes);
    if (pools.free[sizeClass] == nullptr) {
        Refill(pools, sizeClass);
    }
    FreeBlock* block = pools.free[sizeClass];
    pools.free[sizeClass] = block->next;
    return block;
}

void RecordMemory::Release(void* block, size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    Pools& pools = State();
    --pools.inUse;
    // Must stay the same test as in Allocate, and callers must pass the size they asked for;
    // otherwise a heap block would enter a free list or the reverse.
    if (!kPooling || bytes == 0 || bytes > MAX_POOLED_BYTES) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    const size_t sizeClass = ClassOf(bytes);
    freed->next = pools.free[sizeClass];
    pools.free[sizeClass] = freed;
}

size_t RecordMemory::BlocksInUse() {
    return State().inUse;
}

}  // namespace game
