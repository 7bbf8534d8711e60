#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle in world coordinates, from its lowest to its highest corner.
struct Bounds2D {
    Vec2 min;
    Vec2 max;

    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    constexpr Vec2 Size() const { return max - min; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
