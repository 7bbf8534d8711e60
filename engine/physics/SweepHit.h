#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class Collider;

// One collider met by a swept circle.
struct SweepHit {
    Collider* collider = nullptr;
    // Where the circle first touches the collider, on the collider's surface; the sweep's
    // origin when the circle overlapped the collider at the start.
    Vec2 point;
    // The collider's surface normal there, pointing toward the circle; against the sweep's
    // direction when the circle overlapped the collider at the start.
    Vec2 normal;
    // How far the circle travelled before touching; 0 when it overlapped at the start.
    float distance = 0.0f;
};

}  // namespace engine
