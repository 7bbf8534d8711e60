#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine map: a local point p goes to origin + axisX * p.x + axisY * p.y. Nodes reduce
// their placement in the plane the camera looks at to one of these (colliders and drawables
// take their world shape from it), and bones compose them so that a parent's non-uniform
// scale shears its children, as the art expects.
struct Affine2 {
    Vec2 origin;
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};

    // Translate, then rotate (degrees, counter-clockwise), then scale: p' = T R S p.
    static Affine2 FromPlacement(Vec2 position, float rotationDegrees, Vec2 scale);

    constexpr Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // This map applied after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {Apply(inner.origin), axisX * inner.axisX.x + axisY * inner.axisX.y,
                axisX * inner.axisY.x + axisY * inner.axisY.y};
    }
    // The map that first scales local points by (sx, sy), then applies this one.
    constexpr Affine2 ScaledBy(float sx, float sy) const { return {origin, axisX * sx, axisY * sy}; }

    constexpr Vec2 Translation() const { return origin; }
    // Direction of the mapped x axis, in degrees in (-180, 180].
    float RotationDegrees() const;
    // Length of the mapped x axis.
    float ScaleX() const { return axisX.Length(); }
    // The y scale that, with ScaleX and the rotation, gives the same area; negative when the
    // map mirrors.
    float ScaleY() const;
    // Radii of round shapes grow with the longer of the two mapped axes.
    float RadiusScale() const { return std::max(axisX.Length(), axisY.Length()); }
};

}  // namespace engine
