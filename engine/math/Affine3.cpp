#include "engine/math/Affine3.h"

namespace engine {

namespace {

// The columns of the rotation matrix of unit quaternion q, each scaled by one scale factor.
void RotatedAxes(const Quat& q, const Vec3& scale, Vec3& x, Vec3& y, Vec3& z) {
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xy = q.x * q.y;
    const float xz = q.x * q.z;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    x = Vec3{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)} * scale.x;
    y = Vec3{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)} * scale.y;
    z = Vec3{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)} * scale.z;
}

}  // namespace

Affine3 Affine3::FromPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Affine3 map;
    map.origin = position;
    if (rotation.IsUnturned()) {
        map.axisX = {scale.x, 0.0f, 0.0f};
        map.axisY = {0.0f, scale.y, 0.0f};
        map.axisZ = {0.0f, 0.0f, scale.z};
    } else {
        RotatedAxes(rotation, scale, map.axisX, map.axisY, map.axisZ);
    }
    return map;
}

Affine3 Affine3::Then(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    Affine3 map;
    map.origin = Apply(position);
    if (rotation.IsUnturned()) {
        // Most nodes of a side-view scene are not rotated: their axes are the parent's, scaled.
        map.axisX = axisX * scale.x;
        map.axisY = axisY * scale.y;
        map.axisZ = axisZ * scale.z;
    } else {
        Vec3 x;
        Vec3 y;
        Vec3 z;
        RotatedAxes(rotation, scale, x, y, z);
        map.axisX = ApplyLinear(x);
        map.axisY = ApplyLinear(y);
        map.axisZ = ApplyLinear(z);
    }
    return map;
}

}  // namespace engine
