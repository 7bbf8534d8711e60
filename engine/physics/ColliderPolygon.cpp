/*
 * Keeps a convex outline and an edge radius, and writes them out as world-space vertices plus a
 * radius. OutlineProblem is the one judge of an outline: SetPoints asks it before storing, and the
 * field check asks it about the stored points. An accepted change ends in ShapeChanged, while a
 * refused one leaves the old values.
 */
#include "engine/physics/ColliderPolygon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"

namespace engine {

namespace {

constexpr Vec2 UNIT_SQUARE[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
constexpr float MIN_AREA = 1e-8f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

bool ColliderPolygon::CopyShapeFrom(const Collider& from) {
    if (from.ShapeKind() != ShapeKind()) {
        return false;
    }
    if (&from == this) {
        return true;  // the outline would be read while it is written
    }
    const auto& c = static_cast<const ColliderPolygon&>(from);
    SetOffset(c.Offset());
    SetPoints(c.Points());
    SetEdgeRadius(c.EdgeRadius());
    return true;
}

void ColliderPolygon::DescribeFields(FieldList<ColliderPolygon>& f) {
    f.Inherit<Collider>()
        .Add("points", &ColliderPolygon::points_)
        .Add("edgeRadius", &ColliderPolygon::edgeRadius_)
        .Check([](const ColliderPolygon& c) {
            const std::string outline = OutlineProblem(c.points_);
            return outline.empty() ? NegativeProblem(c.edgeRadius_, "edgeRadius") : outline;
        });
}

// Convex means every corner turns the same way as the whole outline (straight corners are
// allowed).
std::string ColliderPolygon::OutlineProblem(std::span<const Vec2> points) {
    if (points.size() < 3 || points.size() > ColliderPolygon::MAX_POINTS) {
        return "a polygon needs 3 to 8 points";
    }
    const size_t n = points.size();
    float twiceArea = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        twiceArea += Cross(points[i], points[(i + 1) % n]);
    }
    // The sum is signed by the winding and is twice the area, hence the doubled limit. The unit
    // square adds 0.5 per edge, 2 in all, for an area of 1.
    if (std::fabs(twiceArea) < 2.0f * MIN_AREA) {
        return "the polygon has no area";
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % n];
        const Vec2 c = points[(i + 2) % n];
        // The product is negative when this corner turns against the winding, so one test serves
        // both windings. A straight corner gives zero and passes.
        if (Cross(b - a, c - b) * twiceArea < 0.0f) {
            return "the polygon is not convex";
        }
    }
    return {};
}

ColliderPolygon::ColliderPolygon(const ColliderPolygonDef& def)
    : Collider(def.offset, def.trigger, def.enabled) {
    points_.reserve(MAX_POINTS);
    // An empty outline is caught first so that the default definition logs no refusal. A refused
    // one is logged and also falls back to the square, so the collider always has an outline.
    if (def.points.empty() || !SetPoints(def.points)) {
        SetPoints(UNIT_SQUARE);
    }
    SetEdgeRadius(def.edgeRadius);
}

// The points must not view this collider's own outline, because assign may not read from the
// vector it is filling.
bool ColliderPolygon::SetPoints(std::span<const Vec2> points) {
    if (const std::string problem = OutlineProblem(points); !problem.empty()) {
        LogRefusal(fmt::format("{0} ({1} points given)", problem, points.size()));
        return false;
    }
    points_.assign(points.begin(), points.end());
    ShapeChanged();
    return true;
}

void ColliderPolygon::SetEdgeRadius(float radius) {
    if (RefuseNegative(radius, "polygon edge radius")) {
        return;
    }
    edgeRadius_ = radius;
    ShapeChanged();
}

// The returned span reads the live vector: use it before the next SetPoints and while the collider
// exists.
ColliderPolygonDef ColliderPolygon::Definition() const {
    return {Points(), Offset(), edgeRadius_, IsTrigger(), IsEnabled()};
}

void ColliderPolygon::BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const {
    for (size_t i = 0; i < points_.size(); ++i) {
        // The offset is added before the placement, so it turns and scales with the node. The
        // index stays in range because OutlineProblem caps the outline at MAX_POINTS, the shape's
        // own vertex limit.
        const Vec2 p = placement.Apply(points_[i] + Offset());
        shape.vertices[i] = {p.x, p.y};
    }
    shape.count = static_cast<int>(points_.size());
    shape.radius = edgeRadius_ * placement.RadiusScale();
}

}  // namespace engine
