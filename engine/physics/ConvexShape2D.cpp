#include "engine/physics/ConvexShape2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_math.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
// Below this distance the closest points no longer give a usable direction.
constexpr float TOUCH_EPSILON = 10.0f * b2_epsilon;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// A shape's points in Box2D's type. A distance proxy keeps a pointer to its points, so these
// must outlive every proxy made from them.
struct B2Points {
    std::array<b2Vec2, ConvexShape2D::MAX_VERTICES> points;
    int count;

    explicit B2Points(const ConvexShape2D& shape) : count(shape.count) {
        for (int i = 0; i < count; ++i) {
            points[i] = ToB2(shape.vertices[i]);
        }
    }
    b2DistanceProxy Proxy(float radius) const {
        b2DistanceProxy proxy;
        proxy.Set(points.data(), count, radius);
        return proxy;
    }
};

// The core of a shape (its points, radius left out) when it is an axis-aligned box: a point, a
// segment along an axis, or a rectangle with upright sides in either winding.
struct CoreBox {
    Vec2 lo;
    Vec2 hi;

    float Magnitude() const {
        return std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
    }
};

// Relative to the size of the coordinates, the width of the band around touching where the
// closed form leaves the answer to the distance routine. Its rounding stays far inside it.
constexpr float UNDECIDED_BAND = 1e-4f;

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool AxisAlignedCore(const ConvexShape2D& shape, CoreBox& core) {
    const auto& v = shape.vertices;
    switch (shape.count) {
        case 1:
            core = {v[0], v[0]};
            break;
        case 2:
            if (v[0].x != v[1].x && v[0].y != v[1].y) {
                return false;
            }
            core = {{std::min(v[0].x, v[1].x), std::min(v[0].y, v[1].y)},
                    {std::max(v[0].x, v[1].x), std::max(v[0].y, v[1].y)}};
            break;
        case 4: {
            const bool acrossFirst =
                v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
            const bool upFirst =
                v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
            if (!acrossFirst && !upFirst) {
                return false;
            }
            // Opposite corners span the rectangle.
            core = {{std::min(v[0].x, v[2].x), std::min(v[0].y, v[2].y)},
                    {std::max(v[0].x, v[2].x), std::max(v[0].y, v[2].y)}};
            break;
        }
        default:
            return false;
    }
    return IsFinite(core.lo) && IsFinite(core.hi) && std::isfinite(shape.radius);
}

// The distance between the rounded surfaces of two shapes with box cores when they are apart;
// when the cores overlap, minus the shallower depth of that overlap and the radii.
float SeparationOf(const CoreBox& a, float radiusA, const CoreBox& b, float radiusB) {
    const float gapX = std::max(b.lo.x - a.hi.x, a.lo.x - b.hi.x);
    const float gapY = std::max(b.lo.y - a.hi.y, a.lo.y - b.hi.y);
    float core;
    if (gapX > 0.0f && gapY > 0.0f) {
        core = std::sqrt(gapX * gapX + gapY * gapY);
    } else {
        core = std::max(gapX, gapY);
    }
    return core - radiusA - radiusB;
}

b2DistanceOutput CoreDistance(const ConvexShape2D& a, const ConvexShape2D& b, bool useRadii) {
    const B2Points pointsA(a);
    const B2Points pointsB(b);
    b2DistanceInput input;
    input.proxyA = pointsA.Proxy(a.radius);
    input.proxyB = pointsB.Proxy(b.radius);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = useRadii;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output;
}

// Casts `circle` along `translation` against `shape`. Box2D's cast keeps a skin of
// b2_polygonRadius around both shapes. Handing it the radii this way puts the contact on the
// true surfaces (within its tolerance of a quarter of b2_linearSlop) whenever the two radii add
// up to at least that skin.
bool CastCircle(const ConvexShape2D& shape, const ConvexShape2D& circle, Vec2 translation,
                b2ShapeCastOutput& output) {
    const float castRadius = std::max(circle.radius, b2_polygonRadius);
    const B2Points shapePoints(shape);
    const B2Points circlePoints(circle);
    b2ShapeCastInput input;
    input.proxyA = shapePoints.Proxy(shape.radius + circle.radius + b2_polygonRadius - castRadius);
    input.proxyB = circlePoints.Proxy(castRadius);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.translationB = ToB2(translation);
    return b2ShapeCast(&output, &input);
}

}  // namespace

ConvexShape2D ConvexShape2D::Circle(Vec2 center, float radius) {
    ConvexShape2D shape;
    shape.vertices[0] = center;
    shape.count = 1;
    shape.radius = radius;
    return shape;
}

ConvexShape2D ConvexShape2D::Box(Vec2 center, Vec2 size, float angleDegrees) {
    const float angle = angleDegrees * DEG_TO_RAD;
    const Vec2 ax = Vec2{std::cos(angle), std::sin(angle)} * (size.x * 0.5f);
    const Vec2 ay = Vec2{-std::sin(angle), std::cos(angle)} * (size.y * 0.5f);
    ConvexShape2D shape;
    shape.vertices[0] = center - ax - ay;
    shape.vertices[1] = center + ax - ay;
    shape.vertices[2] = center + ax + ay;
    shape.vertices[3] = center - ax + ay;
    shape.count = 4;
    return shape;
}

Bounds2 ConvexShape2D::Bounds() const {
    Vec2 lo = vertices[0];
    Vec2 hi = vertices[0];
    for (int i = 1; i < count; ++i) {
        lo = {std::min(lo.x, vertices[i].x), std::min(lo.y, vertices[i].y)};
        hi = {std::max(hi.x, vertices[i].x), std::max(hi.y, vertices[i].y)};
    }
    const Vec2 grow{radius, radius};
    return Bounds2::FromMinMax(lo - grow, hi + grow);
}

bool ConvexShape2D::Overlaps(const ConvexShape2D& other) const {
    // Nearly every pair in a battle is two upright boxes or a circle and an upright box: their
    // separation has a closed form. Close to touching, where rounding decides, the distance
    // routine has the last word, so the answer is always the distance routine's.
    CoreBox a;
    CoreBox b;
    if (AxisAlignedCore(*this, a) && AxisAlignedCore(other, b)) {
        const float separation = SeparationOf(a, radius, b, other.radius);
        const float undecided = UNDECIDED_BAND * std::max({1.0f, a.Magnitude(), b.Magnitude(),
                                                           radius + other.radius});
        if (separation > undecided) {
            return false;
        }
        if (separation < -undecided) {
            return true;
        }
    }
    return CoreDistance(*this, other, true).distance < TOUCH_EPSILON;
}

ColliderGap ConvexShape2D::GapTo(const ConvexShape2D& other) const {
    const b2DistanceOutput core = CoreDistance(*this, other, false);
    if (core.distance < TOUCH_EPSILON) {
        return PenetrationGapTo(other);
    }
    // Separate cores: the rounded surfaces lie the radii inward along the core direction,
    // which also measures an overlap of the rounding exactly.
    const Vec2 n = (1.0f / core.distance) * FromB2(core.pointB - core.pointA);
    ColliderGap gap;
    gap.distance = core.distance - radius - other.radius;
    gap.normal = n;
    gap.pointA = FromB2(core.pointA) + radius * n;
    gap.pointB = FromB2(core.pointB) - other.radius * n;
    return gap;
}

ColliderGap ConvexShape2D::PenetrationGapTo(const ConvexShape2D& other) const {
    // The cores overlap, where closest points say nothing: take the axis of least overlap
    // among the edge normals of both shapes (a segment has two sides, a point none).
    float best = -std::numeric_limits<float>::infinity();
    Vec2 bestAxis{0.0f, 1.0f};
    auto tryEdgesOf = [&](const ConvexShape2D& shape) {
        const int edges = shape.count == 2 ? 1 : (shape.count > 2 ? shape.count : 0);
        for (int i = 0; i < edges; ++i) {
            const Vec2 e = shape.vertices[(i + 1) % shape.count] - shape.vertices[i];
            const float length = e.Length();
            if (length < TOUCH_EPSILON) {
                continue;
            }
            const Vec2 n{e.y / length, -e.x / length};
            for (const Vec2 axis : {n, -n}) {
                const float separation = other.MinAlong(axis) - MaxAlong(axis);
                if (separation > best) {
                    best = separation;
                    bestAxis = axis;
                }
            }
        }
    };
    tryEdgesOf(*this);
    tryEdgesOf(other);
    if (best == -std::numeric_limits<float>::infinity()) {
        best = 0.0f;  // two coinciding points: any direction separates them equally
    }
    ColliderGap gap;
    gap.distance = best - radius - other.radius;
    gap.normal = bestAxis;
    gap.pointA = SupportAlong(bestAxis) + radius * bestAxis;
    gap.pointB = other.SupportAlong(-bestAxis) - other.radius * bestAxis;
    return gap;
}

float ConvexShape2D::MinAlong(Vec2 axis) const {
    return -MaxAlong(-axis);
}

float ConvexShape2D::MaxAlong(Vec2 axis) const {
    return SupportAlong(axis).Dot(axis);
}

Vec2 ConvexShape2D::SupportAlong(Vec2 axis) const {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        if (vertices[i].Dot(axis) > vertices[best].Dot(axis)) {
            best = i;
        }
    }
    return vertices[best];
}

bool ConvexShape2D::SweepCircle(Vec2 origin, float circleRadius, Vec2 direction, float distance,
                                SweepHit& hit) const {
    const ConvexShape2D circle = Circle(origin, circleRadius);
    if (Overlaps(circle)) {
        hit.distance = 0.0f;
        hit.point = origin;
        hit.normal = -direction;
        return true;
    }
    if (distance <= 0.0f) {
        return false;
    }
    b2ShapeCastOutput output;
    if (!CastCircle(*this, circle, direction * distance, output) || output.lambda <= 0.0f) {
        // A start within Box2D's tolerance of the surface comes back as no hit or as a hit at
        // once whichever way the circle moves, with an unreliable normal.
        return TouchesAtStart(circle, direction, hit);
    }
    hit.distance = output.lambda * distance;
    hit.normal = FromB2(output.normal);
    hit.point = origin + direction * hit.distance - hit.normal * circleRadius;
    return true;
}

bool ConvexShape2D::TouchesAtStart(const ConvexShape2D& circle, Vec2 direction,
                                   SweepHit& hit) const {
    // Touching already: a hit at the start if the circle moves closer, none if it moves away.
    const ColliderGap gap = GapTo(circle);
    if (gap.distance > b2_linearSlop || gap.normal.Dot(direction) >= 0.0f) {
        return false;
    }
    hit.distance = 0.0f;
    hit.point = gap.pointA;
    hit.normal = gap.normal;
    return true;
}

}  // namespace engine
