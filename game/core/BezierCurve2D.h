#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/math/Vec2.h"

namespace game {

// A 2D Bezier curve of two to five control points: the paths of floating numbers and thrown
// objects. Any other number of points gives (0, 0) everywhere. t is not clamped.
class BezierCurve2D {
public:
    static constexpr size_t MAX_POINTS = 5;

    BezierCurve2D() = default;
    static BezierCurve2D Create(std::span<const engine::Vec2> args);
    static BezierCurve2D Create(std::initializer_list<engine::Vec2> args) {
        return Create(std::span<const engine::Vec2>(args.begin(), args.size()));
    }

    // The point at t, by the degree the point count gives.
    engine::Vec2 calculatePoint(float t) const;
    // Degree 2, 3 and 4; (0, 0) when the curve has too few points for the degree.
    engine::Vec2 quadratic(float t) const;
    engine::Vec2 cubic(float t) const;
    engine::Vec2 hyperCubic(float t) const;

    // Makes room for `count` points: a curve of up to that many assigned later takes no new
    // storage.
    void Reserve(size_t count) { points.reserve(count); }

    const std::vector<engine::Vec2>& Points() const { return points; }
    int32_t PointCount() const { return pointCount; }

private:
    engine::Vec2 linear(float t) const;

    std::vector<engine::Vec2> points;
    int32_t pointCount = 0;
};

}  // namespace game
