/*
 * Keeps a rectangle with an optional edge radius and turns it into four world-space vertices plus
 * a radius. The constructor and CopyShapeFrom go through the setters, which refuse negative values
 * and call ShapeChanged after an accepted write. BuildWorldShape then reads the stored values.
 */
#include "engine/physics/ColliderBox.h"

#include <algorithm>

#include "engine/data/FieldList.h"

namespace engine {

ColliderBox::ColliderBox(const ColliderBoxDef& def)
    : Collider(def.offset, def.trigger, def.enabled) {
    SetSize(def.size);
    SetEdgeRadius(def.edgeRadius);
}

// The cast below is valid only because the kinds match. The trigger and enabled flags are not
// copied.
bool ColliderBox::CopyShapeFrom(const Collider& from) {
    if (from.ShapeKind() != ShapeKind()) {
        return false;
    }
    const auto& c = static_cast<const ColliderBox&>(from);
    SetOffset(c.Offset());
    SetSize(c.Size());
    SetEdgeRadius(c.EdgeRadius());
    return true;
}

void ColliderBox::DescribeFields(FieldList<ColliderBox>& f) {
    f.Inherit<Collider>()
        .Add("size", &ColliderBox::size_)
        .Add("edgeRadius", &ColliderBox::edgeRadius_)
        .Check([](const ColliderBox& box) {
            // One test covers both sides: a size of {2, -1} gives -1.
            const std::string size =
                NegativeProblem(std::min(box.size_.x, box.size_.y), "a side of the size");
            return size.empty() ? NegativeProblem(box.edgeRadius_, "edgeRadius") : size;
        });
}

void ColliderBox::SetSize(Vec2 size) {
    if (RefuseNegative(size.x, "box width") || RefuseNegative(size.y, "box height")) {
        return;
    }
    size_ = size;
    ShapeChanged();
}

void ColliderBox::SetEdgeRadius(float radius) {
    if (RefuseNegative(radius, "box edge radius")) {
        return;
    }
    edgeRadius_ = radius;
    ShapeChanged();
}

ColliderBoxDef ColliderBox::Definition() const {
    return {size_, Offset(), edgeRadius_, IsTrigger(), IsEnabled()};
}

void ColliderBox::BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const {
    const Vec2 half = size_ * 0.5f;
    const Vec2 c = Offset();
    // The corners go round the outline, so 0 and 2 are opposite, which AxisAlignedCore relies on.
    // Size {2, 1} at offset {3, 0} gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
    const Vec2 corners[4] = {{c.x - half.x, c.y - half.y},
                             {c.x + half.x, c.y - half.y},
                             {c.x + half.x, c.y + half.y},
                             {c.x - half.x, c.y + half.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = placement.Apply(corners[i]);
        shape.vertices[i] = {p.x, p.y};
    }
    shape.count = 4;
    shape.radius = edgeRadius_ * placement.RadiusScale();
}

}  // namespace engine
