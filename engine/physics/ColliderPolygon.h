#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct ColliderPolygonDef {
    // The outline, viewed only while the collider is created; empty: the unit square.
    std::span<const Vec2> points{};
    Vec2 offset{};
    // Rounds the corners and grows the outline by this much.
    float edgeRadius = 0.0f;
    bool trigger = false;
    bool enabled = true;
};

// A polygon collider: a convex outline of 3 to 8 points, in either winding, shifted by
// `offset` in its node's frame.
class ColliderPolygon final : public Collider {
public:
    static constexpr int MAX_POINTS = ConvexShape2D::MAX_VERTICES;

    explicit ColliderPolygon(const ColliderPolygonDef& def = {});
    // Data fields: the collider's, "points" (the outline), "edgeRadius".
    static void DescribeFields(FieldList<ColliderPolygon>& f);

    ColliderShape ShapeKind() const override { return ColliderShape::POLYGON; }
    bool CopyShapeFrom(const Collider& from) override;
    // Why the points cannot be an outline, or an empty string when they can.
    static std::string OutlineProblem(std::span<const Vec2> points);

    std::span<const Vec2> Points() const { return points_; }
    // Refused, with an engine-log error and the old outline kept, unless the points make a
    // convex polygon of 3 to 8 corners with an area.
    bool SetPoints(std::span<const Vec2> points);
    bool SetPoints(std::initializer_list<Vec2> points) {
        return SetPoints(std::span<const Vec2>(points.begin(), points.size()));
    }
    float EdgeRadius() const { return edgeRadius_; }
    // Refused, with an engine-log error, when negative.
    void SetEdgeRadius(float radius);
    // The settings; its points view this collider's outline.
    ColliderPolygonDef Definition() const;

protected:
    void BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const override;

private:
    // Room for MAX_POINTS from the start, so changing the outline allocates nothing.
    std::vector<Vec2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
