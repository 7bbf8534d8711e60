#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine transform: the linear part [a b; c d] and the translation (x, y). Bones compose
// these so that a parent's non-uniform scale shears its children, as the art expects.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

    // Translate, then rotate (degrees, counter-clockwise), then scale: p' = T R S p.
    static Affine2 FromPlacement(Vec2 position, float rotationDegrees, Vec2 scale);

    // This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& inner) const;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    Vec2 Translation() const { return {x, y}; }
    // Direction of the transformed x axis, in degrees in (-180, 180].
    float RotationDegrees() const;
    // Length of the transformed x axis.
    float ScaleX() const;
    // The y scale that, with ScaleX and the rotation, gives the same area; negative when the
    // transform mirrors.
    float ScaleY() const;
};

}  // namespace engine
