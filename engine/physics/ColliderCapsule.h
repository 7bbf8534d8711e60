#pragma once

#include <array>

#include "engine/data/EnumMember.h"
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { VERTICAL, HORIZONTAL };
constexpr std::array<EnumMember<CapsuleDirection>, 2> EnumMembers(CapsuleDirection) {
    return {
        {{"VERTICAL", CapsuleDirection::VERTICAL}, {"HORIZONTAL", CapsuleDirection::HORIZONTAL}}};
}

struct ColliderCapsuleDef {
    // Width and height of the capsule's bounding box in the node's frame.
    Vec2 size{0.5f, 1.0f};
    Vec2 offset{};
    // The axis of its straight sides; the ends are half circles across the other one.
    CapsuleDirection direction = CapsuleDirection::VERTICAL;
    bool trigger = false;
    bool enabled = true;
};

// A capsule collider filling a box of `size` centred on `offset`: a vertical one has the
// radius of half its width and its length along y (at least a circle of that radius), a
// horizontal one the other way round.
class ColliderCapsule final : public Collider {
public:
    explicit ColliderCapsule(const ColliderCapsuleDef& def = {});
    // Data fields: the collider's, "size", "direction".
    static void DescribeFields(FieldList<ColliderCapsule>& f);

    ColliderShape ShapeKind() const override { return ColliderShape::CAPSULE; }
    bool CopyShapeFrom(const Collider& from) override;

    Vec2 Size() const { return size_; }
    // Refused, with an engine-log error, when a side is negative.
    void SetSize(Vec2 size);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);
    ColliderCapsuleDef Definition() const;

protected:
    void BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const override;

private:
    Vec2 size_;
    CapsuleDirection direction_ = CapsuleDirection::VERTICAL;
};

}  // namespace engine
