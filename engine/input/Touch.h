#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

// Where a finger is in its life during one frame. A finger begins, then moves or stays for
// any number of frames, then ends (lifted) or is cancelled (taken away by the system).
enum class TouchPhase : uint8_t { BEGAN, MOVED, STATIONARY, ENDED, CANCELLED };

// One finger on the screen during one frame, in screen pixels.
struct Touch {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vec2 position;
    Vec2 delta;          // movement since the previous frame
    Vec2 startPosition;  // where the finger came down
};

}  // namespace engine
