/*
 * Turns placements into 2D matrices, chains them with the outer transform on the left, and reads
 * rotation and scales back from the matrix, where any shear is lost.
 */
#include "engine/anim/Affine2.h"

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
    return {cosine * scale.x, -sine * scale.y, sine * scale.x,
            cosine * scale.y, position.x,      position.y};
}

Affine2 Affine2::operator*(const Affine2& inner) const {
    return {a * inner.a + b * inner.c,     a * inner.b + b * inner.d,
            c * inner.a + d * inner.c,     c * inner.b + d * inner.d,
            a * inner.x + b * inner.y + x, c * inner.x + d * inner.y + y};
}

float Affine2::RotationDegrees() const {
    const float degrees = std::atan2(c, a) / kDegreesToRadians;
    // atan2 yields -180 when c is -0 and a is negative; this folds it onto 180.
    return degrees <= -180.0f ? degrees + 360.0f : degrees;
}

float Affine2::ScaleX() const {
    return std::sqrt(a * a + c * c);
}

float Affine2::ScaleY() const {
    const float sx = ScaleX();
    // Determinant over x length: scale (2, -3) gives -6 / 2 = -3. A collapsed x axis leaves the
    // plain y length, never negative.
    return sx > 0.0f ? (a * d - b * c) / sx : std::sqrt(b * b + d * d);
}

}  // namespace engine
