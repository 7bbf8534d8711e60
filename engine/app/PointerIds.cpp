/*
 * Maps finger ids to the slots of a fixed array; an id is the slot's index plus one, which leaves
 * 0 to the mouse. Press takes the lowest free slot: with ids 1 and 2 down, lifting 1 gives the
 * next new finger 1 again.
 */
#include "engine/app/PointerIds.h"

namespace engine {

int32_t PointerIds::Press(int64_t finger) {
    if (const int32_t known = Find(finger); known != kNone) {
        return known;  // a repeated press of a finger that never lifted
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used) {
            slots_[i] = {true, finger};
            return static_cast<int32_t>(i) + 1;
        }
    }
    return kNone;
}

int32_t PointerIds::Find(int64_t finger) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Release leaves the old finger number in its slot and unused slots hold 0, so the number
        // alone proves nothing without the used flag.
        if (slots_[i].used && slots_[i].finger == finger) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return kNone;
}

int32_t PointerIds::Release(int64_t finger) {
    const int32_t id = Find(finger);
    if (id != kNone) {
        slots_[static_cast<size_t>(id - 1)].used = false;
    }
    return id;
}

}  // namespace engine
