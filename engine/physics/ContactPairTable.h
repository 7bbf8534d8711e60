#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// The contacts of a PhysicsWorld2D by pair of colliders: an open-addressing hash table from an
// unordered pair to the contact's index. Finding, adding and removing a pair take constant time
// however many contacts either collider has, and nothing is allocated except when the table
// grows (it never shrinks, so a warm world allocates nothing). The table is never walked, so
// the addresses it hashes cannot change the order of anything.
class ContactPairTable {
public:
    // The contact of the pair {a, b} in either order, or -1.
    int Find(const Collider* a, const Collider* b) const;
    // Enters a pair that is not in the table.
    void Insert(const Collider* a, const Collider* b, int contact);
    // Enters the pair with `contact` unless it is there; returns the contact it already had,
    // or -1 when it was entered now. One probe where Find and Insert would take two.
    int InsertIfAbsent(const Collider* a, const Collider* b, int contact);
    // Removes the pair when present.
    void Erase(const Collider* a, const Collider* b);
    size_t Size() const { return size_; }
    void Clear();

private:
    struct Slot {
        const Collider* low = nullptr;  // null: a free slot
        const Collider* high = nullptr;
        int contact = -1;
    };

    static void Order(const Collider*& a, const Collider*& b);
    size_t HomeOf(const Collider* low, const Collider* high) const;
    // The slot holding the pair, or of the free slot ending its probe run.
    size_t Probe(const Collider* low, const Collider* high) const;
    void Grow();

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

}  // namespace engine
