/*
 * Fills and grows a table of actor addresses with linear probing; Insert makes room through
 * Reserve, whose Rehash inserts the old entries again.
 */
#include "game/actor/ActorSet.h"

#include <algorithm>
#include <bit>

namespace game {

namespace {

constexpr size_t MIN_SLOTS = 16;

// The slots for `count` actors with at least half of them empty.
size_t SlotsFor(size_t count) {
    // A power of two lets mask_ wrap the probe: 8 actors give 16 slots, 9 give 32.
    return std::bit_ceil(std::max(count * 2, MIN_SLOTS));
}

}  // namespace

void ActorSet::Clear() {
    std::fill(slots_.begin(), slots_.end(), nullptr);
    count_ = 0;
}

void ActorSet::Reserve(size_t count) {
    if (SlotsFor(count) > slots_.size()) {
        Rehash(SlotsFor(count));
    }
}

void ActorSet::Insert(const ActorBehaviour* actor) {
    if (actor == nullptr) {
        return;
    }
    // Guarantees an empty slot, without which the probe for a new actor would not end.
    Reserve(count_ + 1);
    for (size_t i = SlotOf(actor);; i = (i + 1) & mask_) {
        if (slots_[i] == actor) {
            return;
        }
        if (slots_[i] == nullptr) {
            slots_[i] = actor;
            ++count_;
            return;
        }
    }
}

void ActorSet::Rehash(size_t slotCount) {
    std::vector<const ActorBehaviour*> old(slotCount, nullptr);
    old.swap(slots_);
    mask_ = slotCount - 1;
    // Keeps only the top bits of the hash: 16 slots give a shift of 60, leaving 4 bits.
    shift_ = static_cast<unsigned>(64 - std::countr_zero(slotCount));
    count_ = 0;
    for (const ActorBehaviour* actor : old) {
        if (actor != nullptr) {
            Insert(actor);
        }
    }
}

}  // namespace game
