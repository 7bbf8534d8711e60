#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Memory for the scene objects of one World: fixed-size slots, each starting on a cache line,
// cut from large blocks aligned to their own size (a huge page where the system offers them).
// A tree built in one go (an instantiated template) takes consecutive slots, so its nodes lie
// side by side and a walk over them reads neighbouring lines instead of lines strewn over the
// heap, without a page-table walk at each.
//
// A slot goes back through Give, which finds its block from its address alone. A block whose
// slots are all free is handed back to the heap (one empty block is kept, so a frame that
// frees and takes a node does not allocate). Blocks still holding nodes when the store ends
// stay behind and go once their last node is given back.
class NodeStore {
public:
    static constexpr size_t kLineBytes = 64;

    // Slots of at least slotBytes each (rounded up to whole lines).
    explicit NodeStore(size_t slotBytes);
    ~NodeStore();
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // A free slot for an object of `bytes` (at most the slot size).
    void* Take(size_t bytes);
    // Returns a slot taken from any store.
    static void Give(void* slot);

    size_t SlotBytes() const { return slotBytes_; }
    size_t SlotsPerBlock() const { return slotsPerBlock_; }
    // Blocks held from the heap, the kept empty one included.
    size_t BlockCount() const { return blocks_.size(); }
    // Slots handed out and not given back.
    size_t LiveSlots() const { return liveSlots_; }

private:
    struct Block;

    Block* NewBlock();
    void FreeBlock(Block* block);
    bool HasRoom(const Block& block) const;
    void TakeFrom(Block& block);
    void Released(Block& block);
    void Link(Block& block);
    void Unlink(Block& block);

    size_t slotBytes_;
    size_t slotsPerBlock_;
    // The block slots are taken from until it is full.
    Block* current_ = nullptr;
    // Other blocks with free slots, most recently freed into first.
    Block* withRoom_ = nullptr;
    // An empty block kept for the next one needed.
    Block* spare_ = nullptr;
    // Every block held, so the store's end can tell those still holding nodes.
    std::vector<Block*> blocks_;
    size_t liveSlots_ = 0;
};

}  // namespace engine
