/*
 * Evaluates a Bezier curve of two to five control points with the Bernstein weights written out
 * for each degree. Create copies the points, and calculatePoint picks the formula by their count.
 */
#include "game/core/BezierCurve2D.h"

namespace game {

BezierCurve2D BezierCurve2D::Create(std::span<const engine::Vec2> args) {
    BezierCurve2D curve;
    curve.points.assign(args.begin(), args.end());
    // Must equal points.size(), since the formulas index points on the strength of this count.
    curve.pointCount = static_cast<int32_t>(args.size());
    return curve;
}

// t is not clamped: 0 gives the first point, 1 the last, and values outside that range
// extrapolate.
engine::Vec2 BezierCurve2D::calculatePoint(float t) const {
    switch (pointCount) {
        case 2:
            return linear(t);
        case 3:
            return quadratic(t);
        case 4:
            return cubic(t);
        case 5:
            return hyperCubic(t);
        default:
            // Fewer than two or more than five points give a default vector, not an error.
            return {};
    }
}

engine::Vec2 BezierCurve2D::linear(float t) const {
    const float u = 1.0f - t;
    return points[0] * u + points[1] * t;
}

engine::Vec2 BezierCurve2D::quadratic(float t) const {
    if (pointCount < 3) {
        return {};
    }
    const float u = 1.0f - t;
    return points[0] * (u * u) + points[1] * (2.0f * u * t) + points[2] * (t * t);
}

engine::Vec2 BezierCurve2D::cubic(float t) const {
    if (pointCount < 4) {
        return {};
    }
    const float u = 1.0f - t;
    return points[0] * (u * u * u) + points[1] * (3.0f * u * u * t) +
           points[2] * (3.0f * u * t * t) + points[3] * (t * t * t);
}

engine::Vec2 BezierCurve2D::hyperCubic(float t) const {
    if (pointCount < 5) {
        return {};
    }
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    // At t = 0.5 the weights are 1/16, 4/16, 6/16, 4/16 and 1/16, which sum to 1.
    return points[0] * (uu * uu) + points[1] * (4.0f * uu * u * t) + points[2] * (6.0f * uu * tt) +
           points[3] * (4.0f * u * tt * t) + points[4] * (tt * tt);
}

}  // namespace game
