#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

// What a pointer trigger or a click handler is told about one press: the mouse or a finger,
// where it is now, where it came down and how far it moved since the last event.
struct PointerEvent {
    static constexpr int32_t kMouse = -1;

    int32_t pointerId = kMouse;  // kMouse, or the finger id of a touch
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
};

}  // namespace engine
