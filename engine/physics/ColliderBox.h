#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct ColliderBoxDef {
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
    // Rounds the corners and grows the box by this much on every side.
    float edgeRadius = 0.0f;
    bool trigger = false;
    bool enabled = true;
};

// A box collider: a rectangle of `size` centred on `offset` in its node's frame.
class ColliderBox final : public Collider {
public:
    explicit ColliderBox(const ColliderBoxDef& def = {});
    // Data fields: the collider's, "size", "edgeRadius".
    static void DescribeFields(FieldList<ColliderBox>& f);

    ColliderShape ShapeKind() const override { return ColliderShape::BOX; }
    bool CopyShapeFrom(const Collider& from) override;

    Vec2 Size() const { return size_; }
    // Refused, with an engine-log error, when a side is negative.
    void SetSize(Vec2 size);
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);
    ColliderBoxDef Definition() const;

protected:
    void BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const override;

private:
    Vec2 size_;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
