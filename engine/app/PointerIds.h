#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Gives touches small, stable pointer ids (1, 2, ...) in place of the platform's finger ids,
// which may be any number; an id is reused once its finger lifts. Pointer 0 is the mouse.
class PointerIds {
public:
    static constexpr int32_t kMouse = 0;
    static constexpr int32_t kNone = -1;
    static constexpr size_t kMaxTouches = 10;

    // The id of a finger that just touched, or kNone when all ids are taken.
    int32_t Press(int64_t finger);
    // The id of a finger that is down, or kNone.
    int32_t Find(int64_t finger) const;
    // Frees the finger's id and returns it, or kNone when it was not down.
    int32_t Release(int64_t finger);

private:
    struct Slot {
        bool used = false;
        int64_t finger = 0;
    };
    std::array<Slot, kMaxTouches> slots_{};
};

}  // namespace engine
