/*
 * Checks the store that places scene objects in equal slots carved out of larger blocks. Take
 * hands out a slot and the static Give returns one by its address alone, so giving back works even
 * after the store is gone. The tests cover slot size and alignment, the refusal of oversized
 * requests, and when blocks are freed or kept. The last one goes through World to show that an
 * instantiated tree lies in memory in depth-first order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/NodeStore.h"
#include "engine/scene/World.h"

using engine::NodeStore;
using engine::SceneObject;
using engine::World;

namespace {

// Integers allow the remainder and distance checks. The distance is unsigned, so a slot lying
// below its predecessor wraps to a huge value and fails the comparison.
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Trees without components: there is nothing to copy.
struct NoComponents : engine::ComponentCopier {
    bool CopyComponents(const SceneObject&, SceneObject&, std::string&) override { return true; }
};

// The slots stay live until the caller passes each one to NodeStore::Give.
std::vector<void*> TakeSlots(NodeStore& store, size_t count) {
    std::vector<void*> slots;
    for (size_t i = 0; i < count; ++i) {
        slots.push_back(store.Take(store.SlotBytes()));
    }
    return slots;
}

}  // namespace

TEST(NodeStore, SlotsStartOnLinesAndFollowEachOtherInABlock) {
    NodeStore store(200);
    // The 200 bytes asked for are rounded up to 256, which keeps every following slot on a line
    // boundary too.
    EXPECT_EQ(store.SlotBytes(), 256u);
    const std::vector<void*> slots = TakeSlots(store, 10);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(Address(slots[i]) % NodeStore::kLineBytes, 0u) << i;
        if (i > 0) {
            EXPECT_EQ(Address(slots[i]) - Address(slots[i - 1]), store.SlotBytes()) << i;
        }
    }
    EXPECT_EQ(store.LiveSlots(), 10u);
    for (void* slot : slots) {
        NodeStore::Give(slot);
    }
    EXPECT_EQ(store.LiveSlots(), 0u);
}

TEST(NodeStore, RefusesAnObjectLargerThanASlot) {
    NodeStore store(64);
    // One byte over the slot size is enough to be refused.
    EXPECT_THROW(store.Take(65), std::bad_alloc);
}

TEST(NodeStore, EmptiedBlocksGoBackToTheHeapButOneIsKept) {
    NodeStore store(1024);
    const size_t perBlock = store.SlotsPerBlock();
    // Fills three blocks exactly, so the index ranges below match whole blocks.
    std::vector<void*> slots = TakeSlots(store, perBlock * 3);
    EXPECT_EQ(store.BlockCount(), 3u);
    // The first two blocks empty: one is kept as the spare, the other freed.
    for (size_t i = 0; i < perBlock * 2; ++i) {
        NodeStore::Give(slots[i]);
    }
    EXPECT_EQ(store.BlockCount(), 2u);
    // Filling the current block's successor takes the spare, not the heap.
    std::vector<void*> more = TakeSlots(store, perBlock);
    EXPECT_EQ(store.BlockCount(), 2u);
    std::set<uintptr_t> distinct;
    for (void* slot : more) {
        distinct.insert(Address(slot));
    }
    for (size_t i = perBlock * 2; i < slots.size(); ++i) {
        distinct.insert(Address(slots[i]));
    }
    // The reused block's slots and those still held from the third block must all differ; a slot
    // handed out twice would shrink the set.
    EXPECT_EQ(distinct.size(), perBlock * 2);
    for (void* slot : more) {
        NodeStore::Give(slot);
    }
    // Starts at the third block because the earlier slots were already given back.
    for (size_t i = perBlock * 2; i < slots.size(); ++i) {
        NodeStore::Give(slots[i]);
    }
}

TEST(NodeStore, SlotsOutliveTheirStoreUntilGivenBack) {
    auto store = std::make_unique<NodeStore>(128);
    // Three slots more than a block holds, so both a full and a partly used block are left behind.
    std::vector<void*> slots = TakeSlots(*store, store->SlotsPerBlock() + 3);
    store.reset();
    // Blocks left behind by the store go with their last slot (the sanitizer build sees
    // any that would not).
    for (void* slot : slots) {
        NodeStore::Give(slot);
    }
}

TEST(NodeStore, AnInstantiatedTreeTakesConsecutiveSlotsInDepthFirstOrder) {
    World world;
    NoComponents copier;
    world.SetComponentCopier(&copier);
    SceneObject* source = world.CreateObject("Zombie");
    SceneObject* skeleton = world.CreateObject("Skeleton", source);
    world.CreateObject("Body", skeleton);
    world.CreateObject("Shadow", source);
    world.CreateObject("Sounds", source);
    // Something else in between, as a frame would create.
    world.CreateObject("Unrelated");

    SceneObject* copy = world.Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    // Body, the child of Skeleton, comes before Shadow and Sounds: each subtree is finished before
    // the next sibling starts.
    const std::vector<const SceneObject*> order = {copy, copy->Child(0), copy->Child(0)->Child(0),
                                                   copy->Child(1), copy->Child(2)};
    for (size_t i = 1; i < order.size(); ++i) {
        // Exactly one slot apart, so neither a gap nor another object lies between neighbours of
        // the walk.
        EXPECT_EQ(Address(order[i]) - Address(order[i - 1]), world.Nodes().SlotBytes()) << i;
    }
}
