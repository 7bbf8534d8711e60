#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct ColliderCircleDef {
    float radius = 0.5f;
    Vec2 offset{};
    bool trigger = false;
    bool enabled = true;
};

// A circle collider of `radius` centred on `offset`; the radius grows with the larger of the
// node's two world scales.
class ColliderCircle final : public Collider {
public:
    explicit ColliderCircle(const ColliderCircleDef& def = {});
    // Data fields: the collider's, "radius".
    static void DescribeFields(FieldList<ColliderCircle>& f);

    ColliderShape ShapeKind() const override { return ColliderShape::CIRCLE; }
    bool CopyShapeFrom(const Collider& from) override;

    float Radius() const { return radius_; }
    // Refused, with an engine-log error, when negative.
    void SetRadius(float radius);
    ColliderCircleDef Definition() const;

protected:
    void BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
