#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned box in the plane. A default box is empty (min above max) and grows to
// enclose the points added to it.
struct Bounds2 {
    Vec2 min{1.0f, 1.0f};
    Vec2 max{-1.0f, -1.0f};

    static constexpr Bounds2 FromMinMax(Vec2 lo, Vec2 hi) {
        Bounds2 b;
        b.min = lo;
        b.max = hi;
        return b;
    }

    constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y; }
    constexpr Vec2 Size() const { return IsEmpty() ? Vec2{} : max - min; }
    constexpr Vec2 Center() const { return IsEmpty() ? Vec2{} : (min + max) * 0.5f; }
    // Half the size on each axis.
    constexpr Vec2 Extents() const { return Size() * 0.5f; }

    void Enclose(Vec2 p) {
        if (IsEmpty()) {
            min = p;
            max = p;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
