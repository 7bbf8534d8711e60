#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// The separation of two colliders A and B, measured from A.
struct ColliderGap {
    // Distance between the surfaces; negative by the depth of the overlap when they overlap.
    float distance = 0.0f;
    // Unit vector from A toward B: moving B by normal * -distance just separates them.
    Vec2 normal;
    // The closest points of A and B (the deepest ones when they overlap).
    Vec2 pointA;
    Vec2 pointB;

    // Touching counts as overlapping.
    bool Overlapping() const { return distance <= 0.0f; }
};

}  // namespace engine
