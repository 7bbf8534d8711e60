#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine map: a local point p goes to origin + axisX * p.x + axisY * p.y. A drawable's
// node placement (position, rotation, scale, flips through negative scale) reduces to one of
// these for the plane the camera looks at.
struct Affine2 {
    Vec2 origin;
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};

    constexpr Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // The map that first scales local points by (sx, sy), then applies this one.
    constexpr Affine2 ScaledBy(float sx, float sy) const {
        return {origin, axisX * sx, axisY * sy};
    }
};

}  // namespace engine
