/*
 * Stores each pair under its ordered pointers and finds it by linear probing from a hashed home
 * slot. Callers of Probe must order the pair first and make sure the table has slots. A null low
 * pointer marks a free slot, so colliders passed in must not be null.
 */
#include "engine/physics/ContactPairTable.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace engine {

namespace {

constexpr size_t FIRST_CAPACITY = 64;

// HomeOf keeps only the low bits, so the high bits have to be folded down into them.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void ContactPairTable::Order(const Collider*& a, const Collider*& b) {
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    if (std::less<const Collider*>()(b, a)) {
        std::swap(a, b);
    }
}

size_t ContactPairTable::HomeOf(const Collider* low, const Collider* high) const {
    const auto l = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(low));
    const auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(high));
    // The mask works as a modulo only while the slot count is a power of two; Grow keeps it so by
    // doubling from 64.
    return static_cast<size_t>(Mix(l * 0x9E3779B97F4A7C15ull + h)) & (slots_.size() - 1);
}

size_t ContactPairTable::Probe(const Collider* low, const Collider* high) const {
    const size_t mask = slots_.size() - 1;
    size_t at = HomeOf(low, high);
    while (slots_[at].low != nullptr && (slots_[at].low != low || slots_[at].high != high)) {
        at = (at + 1) & mask;
    }
    return at;
}

int ContactPairTable::Find(const Collider* a, const Collider* b) const {
    if (size_ == 0) {
        return -1;
    }
    Order(a, b);
    const Slot& slot = slots_[Probe(a, b)];
    return slot.low != nullptr ? slot.contact : -1;
}

void ContactPairTable::Insert(const Collider* a, const Collider* b, int contact) {
    // At most half full, so probe runs stay short and a free slot always ends them.
    if (2 * (size_ + 1) > slots_.size()) {
        Grow();
    }
    Order(a, b);
    // A pair already present would be overwritten yet counted again in size_.
    slots_[Probe(a, b)] = {a, b, contact};
    ++size_;
}

int ContactPairTable::InsertIfAbsent(const Collider* a, const Collider* b, int contact) {
    if (2 * (size_ + 1) > slots_.size()) {
        Grow();
    }
    Order(a, b);
    // Take this reference only after Grow, which replaces the slots.
    Slot& slot = slots_[Probe(a, b)];
    if (slot.low != nullptr) {
        return slot.contact;
    }
    slot = {a, b, contact};
    ++size_;
    return -1;
}

void ContactPairTable::Erase(const Collider* a, const Collider* b) {
    if (size_ == 0) {
        return;
    }
    Order(a, b);
    const size_t mask = slots_.size() - 1;
    size_t hole = Probe(a, b);
    if (slots_[hole].low == nullptr) {
        return;
    }
    // Backward shift: later entries of the run move into the hole when their home lies at or
    // before it, so every run stays unbroken without tombstones.
    for (size_t next = (hole + 1) & mask; slots_[next].low != nullptr; next = (next + 1) & mask) {
        const size_t home = HomeOf(slots_[next].low, slots_[next].high);
        // Distances are taken modulo the table size, so runs may wrap. With 64 slots, hole 62 and
        // next 0, an entry with home 62 moves (2 >= 2), but one with home 63 stays (1 < 2), since
        // a probe for it never passes the hole.
        const bool homeOutsideGap = ((next - home) & mask) >= ((next - hole) & mask);
        if (homeOutsideGap) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --size_;
}

void ContactPairTable::Clear() {
    for (Slot& slot : slots_) {
        slot = Slot{};
    }
    size_ = 0;
}

void ContactPairTable::Grow() {
    std::vector<Slot> old(std::max(FIRST_CAPACITY, 2 * slots_.size()));
    old.swap(slots_);
    size_ = 0;
    // Homes depend on the slot count, so every entry is probed anew. The 33rd pair takes 64 slots
    // to 128.
    for (const Slot& slot : old) {
        if (slot.low != nullptr) {
            slots_[Probe(slot.low, slot.high)] = slot;
            ++size_;
        }
    }
}

}  // namespace engine
