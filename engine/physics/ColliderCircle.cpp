/*
 * Keeps a radius and describes the circle to the physics code as one world-space vertex with that
 * radius around it. Construction and copying use SetRadius, so both keep its refusal of negative
 * values.
 */
#include "engine/physics/ColliderCircle.h"

#include "engine/data/FieldList.h"

namespace engine {

ColliderCircle::ColliderCircle(const ColliderCircleDef& def)
    : Collider(def.offset, def.trigger, def.enabled) {
    SetRadius(def.radius);
}

bool ColliderCircle::CopyShapeFrom(const Collider& from) {
    if (from.ShapeKind() != ShapeKind()) {
        return false;
    }
    const auto& c = static_cast<const ColliderCircle&>(from);
    SetOffset(c.Offset());
    SetRadius(c.Radius());
    return true;
}

void ColliderCircle::DescribeFields(FieldList<ColliderCircle>& f) {
    f.Inherit<Collider>()
        .Add("radius", &ColliderCircle::radius_)
        .Check([](const ColliderCircle& c) { return NegativeProblem(c.radius_, "radius"); });
}

// Zero is accepted and leaves a bare point. A refused radius keeps the old one and skips
// ShapeChanged.
void ColliderCircle::SetRadius(float radius) {
    if (RefuseNegative(radius, "circle radius")) {
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

// The values are positional, so their order must follow the fields of ColliderCircleDef.
ColliderCircleDef ColliderCircle::Definition() const {
    return {radius_, Offset(), IsTrigger(), IsEnabled()};
}

void ColliderCircle::BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const {
    const Vec2 center = placement.Apply(Offset());
    shape.vertices[0] = {center.x, center.y};
    shape.count = 1;
    // One factor scales the radius, so uneven node scales still give a circle, not an ellipse.
    shape.radius = radius_ * placement.RadiusScale();
}

}  // namespace engine
