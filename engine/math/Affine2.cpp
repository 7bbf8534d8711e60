/*
 * Builds a 2D map from a placement and reads rotation and scale back.
 */
#include "engine/math/Affine2.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
}

Affine2 Affine2::FromPlacement(Vec2 position, float rotationDegrees, Vec2 scale) {
    const float radians = rotationDegrees * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // At 90 degrees with scale (2, 3), the axes become about (0, 2) and (-3, 0).
    return {position, {cosine * scale.x, sine * scale.x}, {-sine * scale.y, cosine * scale.y}};
}

float Affine2::RotationDegrees() const {
    const float degrees = std::atan2(axisX.y, axisX.x) / kDegreesToRadians;
    return degrees <= -180.0f ? degrees + 360.0f : degrees;
}

float Affine2::ScaleY() const {
    const float sx = ScaleX();
    const float determinant = axisX.x * axisY.y - axisY.x * axisX.y;
    // Axes (2, 0) and (1, 3) give 6 / 2 = 3; a zero x axis would divide by zero.
    return sx > 0.0f ? determinant / sx : axisY.Length();
}

}  // namespace engine
