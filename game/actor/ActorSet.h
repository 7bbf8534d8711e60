#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class ActorBehaviour;

// A set of actors by address, for asking "is this one of them?" thousands of times a frame
// without touching the actors themselves: open addressing in one flat table, half empty at
// most, so a question reads one or two neighbouring slots of memory the set owns. Its storage
// grows only when it is filled with more actors than it ever held; Clear keeps it.
class ActorSet {
public:
    void Clear();
    // Makes room for `count` actors at once, so filling them in does not grow the table.
    void Reserve(size_t count);
    void Insert(const ActorBehaviour* actor);
    bool Contains(const ActorBehaviour* actor) const {
        if (count_ == 0 || actor == nullptr) {
            return false;
        }
        for (size_t i = SlotOf(actor);; i = (i + 1) & mask_) {
            const ActorBehaviour* held = slots_[i];
            if (held == actor) {
                return true;
            }
            if (held == nullptr) {
                return false;
            }
        }
    }
    size_t Size() const { return count_; }

private:
    size_t SlotOf(const ActorBehaviour* actor) const {
        // Fibonacci hashing of the address; the low bits are alignment and carry nothing.
        const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(actor)) >> 4;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void Rehash(size_t slotCount);

    std::vector<const ActorBehaviour*> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    unsigned shift_ = 64;
};

}  // namespace game
