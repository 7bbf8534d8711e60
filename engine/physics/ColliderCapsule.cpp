/*
 * Keeps the size and direction of a capsule and reduces it to a world-space segment, or a single
 * point, plus a radius. Changes run through the setters, which end in ShapeChanged; only SetSize
 * can refuse its input. BuildWorldShape works the segment out afresh from the stored size, so no
 * derived length is kept.
 */
#include "engine/physics/ColliderCapsule.h"

#include <algorithm>

#include "engine/data/FieldList.h"

namespace engine {

ColliderCapsule::ColliderCapsule(const ColliderCapsuleDef& def)
    : Collider(def.offset, def.trigger, def.enabled), direction_(def.direction) {
    SetSize(def.size);
}

bool ColliderCapsule::CopyShapeFrom(const Collider& from) {
    if (from.ShapeKind() != ShapeKind()) {
        return false;
    }
    const auto& c = static_cast<const ColliderCapsule&>(from);
    SetOffset(c.Offset());
    SetSize(c.Size());
    SetDirection(c.Direction());
    return true;
}

void ColliderCapsule::DescribeFields(FieldList<ColliderCapsule>& f) {
    f.Inherit<Collider>()
        .Add("size", &ColliderCapsule::size_)
        .Add("direction", &ColliderCapsule::direction_)
        .Check([](const ColliderCapsule& c) {
            return NegativeProblem(std::min(c.size_.x, c.size_.y), "a side of the size");
        });
}

void ColliderCapsule::SetSize(Vec2 size) {
    if (RefuseNegative(size.x, "capsule width") || RefuseNegative(size.y, "capsule height")) {
        return;
    }
    size_ = size;
    ShapeChanged();
}

// The size is not swapped with the direction. A 0.5 by 1 capsule turned HORIZONTAL takes its
// radius from the height, 0.5, and since its half length is only 0.25 it becomes a circle.
void ColliderCapsule::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

ColliderCapsuleDef ColliderCapsule::Definition() const {
    return {size_, Offset(), direction_, IsTrigger(), IsEnabled()};
}

void ColliderCapsule::BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const {
    // Scale the two sides first, then round the ends off across the shorter axis.
    const bool vertical = direction_ == CapsuleDirection::VERTICAL;
    const Vec2 across = vertical ? placement.axisX : placement.axisY;
    const Vec2 along = vertical ? placement.axisY : placement.axisX;
    const float radius = 0.5f * (vertical ? size_.x : size_.y) * across.Length();
    const float halfLength = 0.5f * (vertical ? size_.y : size_.x) * along.Length();
    // The segment joins the centres of the end circles, so the radius comes off the half length.
    // Unscaled, a vertical 0.5 by 1 capsule has radius 0.25 and half segment 0.25. The clamp keeps
    // a capsule wider than it is long from getting a negative one.
    const float halfSegment = std::max(halfLength - radius, 0.0f);
    const Vec2 center = placement.Apply(Offset());
    shape.radius = radius;
    const Vec2 axis = along.Normalized();
    // A zero axis would put both ends on the centre, so that case also becomes one vertex.
    if (halfSegment <= 0.0f || axis == Vec2{}) {
        shape.vertices[0] = {center.x, center.y};
        shape.count = 1;
        return;
    }
    const Vec2 a = center - axis * halfSegment;
    const Vec2 b = center + axis * halfSegment;
    shape.vertices[0] = {a.x, a.y};
    shape.vertices[1] = {b.x, b.y};
    shape.count = 2;
}

}  // namespace engine
