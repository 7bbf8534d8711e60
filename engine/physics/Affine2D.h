#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

class SceneObject;

// How a node maps its local x-y plane into the world's: the world images of its origin and of
// its two unit axes, z dropped. Rotation, scale (also negative) and the whole parent chain
// are in it, so colliders take their world shape from one of these.
struct Affine2D {
    Vec2 origin;
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};

    static Affine2D OfNode(const SceneObject& node);

    Vec2 Apply(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
    float ScaleX() const { return axisX.Length(); }
    float ScaleY() const { return axisY.Length(); }
    // Radii grow with the larger of the two axis scales.
    float RadiusScale() const { return std::max(ScaleX(), ScaleY()); }
};

}  // namespace engine
