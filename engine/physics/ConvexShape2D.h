#pragma once

#include <array>

#include "engine/math/Vec2.h"
#include "engine/math/Bounds2.h"
#include "engine/physics/ColliderGap.h"
#include "engine/physics/SweepHit.h"

namespace engine {

// The form every collider and query shape takes in world coordinates: the convex hull of up to
// eight points (one for a circle, two for a capsule, four for a box) grown by a radius.
// Box2D's distance and cast routines work on exactly this, so every exact test goes through
// the one type.
struct ConvexShape2D {
    static constexpr int MAX_VERTICES = 8;

    std::array<Vec2, MAX_VERTICES> vertices{};
    int count = 0;
    float radius = 0.0f;

    static ConvexShape2D Circle(Vec2 center, float radius);
    static ConvexShape2D Box(Vec2 center, Vec2 size, float angleDegrees);

    // The smallest axis-aligned box around the shape, radius included.
    Bounds2 Bounds() const;

    // True when the shapes overlap or touch.
    bool Overlaps(const ConvexShape2D& other) const;
    // The separation from this shape to `other`, with the overlap depth when they overlap.
    ColliderGap GapTo(const ConvexShape2D& other) const;
    // Sweeps a circle from `origin` along the unit `direction` over `distance`. True when it
    // meets this shape; `hit` then gets point, normal and distance (0, with the normal against
    // the direction, when the circle overlaps the shape at the start). Its collider is untouched.
    bool SweepCircle(Vec2 origin, float circleRadius, Vec2 direction, float distance,
                     SweepHit& hit) const;

private:
    bool TouchesAtStart(const ConvexShape2D& circle, Vec2 direction, SweepHit& hit) const;
    ColliderGap PenetrationGapTo(const ConvexShape2D& other) const;
    float MinAlong(Vec2 axis) const;
    float MaxAlong(Vec2 axis) const;
    Vec2 SupportAlong(Vec2 axis) const;
};

}  // namespace engine
