#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// A 3D affine map: a local point p goes to origin + axisX * p.x + axisY * p.y + axisZ * p.z.
// A node keeps its whole world placement as one of these, composed from its parent's, so a
// parent's non-uniform scale shears a rotated child exactly as the step-by-step placement does.
struct Affine3 {
    Vec3 origin;
    Vec3 axisX{1.0f, 0.0f, 0.0f};
    Vec3 axisY{0.0f, 1.0f, 0.0f};
    Vec3 axisZ{0.0f, 0.0f, 1.0f};

    // Scale, then rotate, then translate: p' = T R S p.
    static Affine3 FromPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale);

    // Left to right, so a point with zero coordinates comes out as the origin plus the
    // other axes exactly.
    constexpr Vec3 Apply(const Vec3& p) const {
        return origin + axisX * p.x + axisY * p.y + axisZ * p.z;
    }
    // A direction (no translation).
    constexpr Vec3 ApplyLinear(const Vec3& d) const { return axisX * d.x + axisY * d.y + axisZ * d.z; }
    // The placement `local` given under this map: (this * local)(p) = this(local(p)).
    Affine3 Then(const Vec3& position, const Quat& rotation, const Vec3& scale) const;
};

}  // namespace engine
