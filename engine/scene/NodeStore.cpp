#include "engine/scene/NodeStore.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_NODE_STORE_ASAN 1
#endif

namespace engine {

namespace {

// A block is one huge page where the system offers them: a crowd's nodes then cost no
// page-table walks, which on small pages a walk over thousands of nodes pays at each one.
constexpr size_t kBlockSize = size_t{1} << 21;

#if defined(ENGINE_NODE_STORE_ASAN)
// Under the address sanitizer a freed slot stays poisoned and is never handed out again while
// its block lives, so a stale pointer to a node is caught as it would be on the heap.
constexpr bool kReuseSlots = false;
void Poison(void* at, size_t bytes) { ASAN_POISON_MEMORY_REGION(at, bytes); }
void Unpoison(void* at, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(at, bytes); }
#else
constexpr bool kReuseSlots = true;
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

// Asks for the block to be backed by one huge page (the sanitizer's heap keeps its own pages).
void PreferHugePage([[maybe_unused]] void* block) {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(ENGINE_NODE_STORE_ASAN)
    madvise(block, kBlockSize, MADV_HUGEPAGE);
#endif
}

size_t RoundUpToLines(size_t bytes) {
    return (bytes + NodeStore::kLineBytes - 1) / NodeStore::kLineBytes * NodeStore::kLineBytes;
}

}  // namespace

// The header on the first line of every block; the slots follow it.
struct NodeStore::Block {
    // Null once the store has ended: the block then goes with its last node.
    NodeStore* store;
    Block* previous;
    Block* next;
    // Slots given back, linked through their first bytes.
    void* freeSlots;
    uint32_t live;
    // Slots handed out from the untouched end so far.
    uint32_t cut;
    uint32_t slotSize;
    // Where the store lists this block among all of its blocks.
    uint32_t listIndex;
    bool linked;

    char* Slot(size_t index, size_t slotBytes) {
        return reinterpret_cast<char*>(this) + kLineBytes + index * slotBytes;
    }
};
static_assert(sizeof(void*) * 4 + 20 <= NodeStore::kLineBytes);

NodeStore::NodeStore(size_t slotBytes)
    : slotBytes_(RoundUpToLines(slotBytes)),
      slotsPerBlock_((kBlockSize - kLineBytes) / RoundUpToLines(slotBytes)) {}

NodeStore::~NodeStore() {
    // Blocks still holding nodes are left to their last node; empty ones go now.
    for (Block* block : blocks_) {
        if (block->live == 0) {
            Unpoison(block->Slot(0, slotBytes_), slotsPerBlock_ * slotBytes_);
            std::free(block);
        } else {
            block->store = nullptr;
        }
    }
}

NodeStore::Block* NodeStore::NewBlock() {
    if (spare_ != nullptr) {
        Block* block = spare_;
        spare_ = nullptr;
        return block;
    }
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    PreferHugePage(memory);
    auto* block = new (memory) Block{this,    nullptr, nullptr, nullptr, 0, 0,
                                     static_cast<uint32_t>(slotBytes_),
                                     static_cast<uint32_t>(blocks_.size()), false};
    blocks_.push_back(block);
    Poison(block->Slot(0, slotBytes_), slotsPerBlock_ * slotBytes_);
    return block;
}

void NodeStore::FreeBlock(Block* block) {
    Block* last = blocks_.back();
    blocks_[block->listIndex] = last;
    last->listIndex = block->listIndex;
    blocks_.pop_back();
    Unpoison(block->Slot(0, slotBytes_), slotsPerBlock_ * slotBytes_);
    std::free(block);
}

bool NodeStore::HasRoom(const Block& block) const {
    return (kReuseSlots && block.freeSlots != nullptr) || block.cut < slotsPerBlock_;
}

void* NodeStore::Take(size_t bytes) {
    if (bytes > slotBytes_) {
        throw std::bad_alloc();
    }
    if (current_ == nullptr || !HasRoom(*current_)) {
        if (withRoom_ != nullptr) {
            current_ = withRoom_;
            Unlink(*current_);
        } else {
            current_ = NewBlock();
        }
    }
    Block& block = *current_;
    void* slot;
    if (kReuseSlots && block.freeSlots != nullptr) {
        slot = block.freeSlots;
        Unpoison(slot, slotBytes_);
        block.freeSlots = *static_cast<void**>(slot);
    } else {
        slot = block.Slot(block.cut++, slotBytes_);
        Unpoison(slot, slotBytes_);
    }
    ++block.live;
    ++liveSlots_;
    return slot;
}

void NodeStore::Give(void* slot) {
    if (slot == nullptr) {
        return;
    }
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(kBlockSize - 1));
    *static_cast<void**>(slot) = block->freeSlots;
    block->freeSlots = slot;
    Poison(slot, block->slotSize);
    --block->live;
    NodeStore* store = block->store;
    if (store == nullptr) {
        if (block->live == 0) {
            Unpoison(block, kBlockSize);
            std::free(block);
        }
        return;
    }
    --store->liveSlots_;
    store->Released(*block);
}

void NodeStore::Released(Block& block) {
    if (&block == current_) {
        return;
    }
    if (block.live == 0) {
        if (block.linked) {
            Unlink(block);
        }
        if (spare_ == nullptr) {
            // Taken again as it was new: its slots are cut from the start once more.
            block.freeSlots = nullptr;
            block.cut = 0;
            spare_ = &block;
        } else {
            FreeBlock(&block);
        }
        return;
    }
    if (!block.linked && HasRoom(block)) {
        Link(block);
    }
}

void NodeStore::Link(Block& block) {
    block.previous = nullptr;
    block.next = withRoom_;
    if (withRoom_ != nullptr) {
        withRoom_->previous = &block;
    }
    withRoom_ = &block;
    block.linked = true;
}

void NodeStore::Unlink(Block& block) {
    if (block.previous != nullptr) {
        block.previous->next = block.next;
    } else {
        withRoom_ = block.next;
    }
    if (block.next != nullptr) {
        block.next->previous = block.previous;
    }
    block.previous = nullptr;
    block.next = nullptr;
    block.linked = false;
}

}  // namespace engine
