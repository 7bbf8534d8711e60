#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// A unit rotation quaternion; the nodes compose their rotations with it.
struct Quat {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // From Euler angles in degrees, applied about z, then x, then y.
    static Quat FromEuler(const Vec3& degrees);
    // Euler angles in degrees (each in [0, 360)) that FromEuler maps back to this rotation.
    Vec3 ToEuler() const;

    Quat operator*(const Quat& o) const;
    Quat Inverse() const { return {w, -x, -y, -z}; }
    // No turn about any axis (w then is ±1 for a unit quaternion).
    bool IsUnturned() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    // Most nodes of a side-view scene are not rotated: for them the formula would add only
    // zeros, so v comes back as it is, without a call.
    Vec3 Rotate(const Vec3& v) const {
        if (IsUnturned()) {
            return v;
        }
        return RotateTurned(v);
    }

private:
    Vec3 RotateTurned(const Vec3& v) const;
};

}  // namespace engine
