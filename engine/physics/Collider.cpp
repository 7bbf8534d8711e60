#include "engine/physics/Collider.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Finite corners in order, as the broadphase needs them.
bool IsSoundBox(const Bounds2& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y) && box.min.x <= box.max.x && box.min.y <= box.max.y;
}

}  // namespace

void Collider::DescribeFields(FieldList<Collider>& f) {
    f.Add("offset", &Collider::offset_).Add("trigger", &Collider::trigger_);
}

Collider::Collider(Vec2 offset, bool trigger, bool enabled) : trigger_(trigger), offset_(offset) {
    SetEnabled(enabled);
}

Collider* Collider::AddTo(SceneObject& node, ColliderShape kind, bool trigger) {
    switch (kind) {
        case ColliderShape::BOX:
            return node.AddComponent<ColliderBox>(ColliderBoxDef{.trigger = trigger});
        case ColliderShape::CIRCLE:
            return node.AddComponent<ColliderCircle>(ColliderCircleDef{.trigger = trigger});
        case ColliderShape::CAPSULE:
            return node.AddComponent<ColliderCapsule>(ColliderCapsuleDef{.trigger = trigger});
        case ColliderShape::POLYGON:
            return node.AddComponent<ColliderPolygon>(ColliderPolygonDef{.trigger = trigger});
        default:
            return nullptr;
    }
}

bool Collider::CopyShapeFrom(const Collider& /*from*/) {
    return false;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) {
        return;
    }
    trigger_ = trigger;
    if (physics_ != nullptr) {
        physics_->TriggerChanged(*this);
    }
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

const ConvexShape2D& Collider::WorldShape() const {
    if (shapeStale_ || !watchingPlacement_) {
        RebuildShape();
    }
    return shape_;
}

Bounds2 Collider::RebuildShape() const {
    const Affine2 placement = Owner() != nullptr ? Owner()->PlaneMap() : Affine2{};
    BuildWorldShape(placement, shape_);
    const Bounds2 bounds = shape_.Bounds();
    // A node placed at infinity or NaN: keep the broadphase sound; it matches nothing.
    const Bounds2 box = IsSoundBox(bounds) ? bounds : Bounds2::FromMinMax({}, {});
    aabb_ = box;
    shapeStale_ = false;
    ++shapeStamp_;
    return box;
}

const Bounds2& Collider::WorldAabb() const {
    WorldShape();
    return aabb_;
}

ColliderGap Collider::DistanceTo(const Collider& other) const {
    return WorldShape().GapTo(other.WorldShape());
}

float Collider::DistanceToPoint(Vec2 point) const {
    const float gap = ConvexShape2D::Circle(point, 0.0f).GapTo(WorldShape()).distance;
    return gap > 0.0f ? gap : 0.0f;
}

void Collider::ShapeChanged() {
    shapeStale_ = true;
    if (physics_ != nullptr) {
        physics_->QueueMove(*this);
    }
}

bool Collider::RefuseNegative(float value, std::string_view what) const {
    if (value >= 0.0f) {
        return false;
    }
    LogRefusal(fmt::format("{0} {1} is negative", what, value));
    return true;
}

std::string Collider::NegativeProblem(float value, std::string_view what) {
    return value >= 0.0f ? std::string() : fmt::format("{0} must not be negative", what);
}

void Collider::LogRefusal(std::string_view reason) const {
    Log::Error(fmt::format("Collider setting refused: {0}", reason), OwnerPath());
}

void Collider::OnCreated() {
    Owner()->WatchPlacement(*this);
    watchingPlacement_ = true;
    shapeStale_ = true;
}

void Collider::OnEnabled() {
    if (PhysicsWorld2D* physics = PhysicsWorld2D::Of(*OwnerWorld())) {
        physics->Add(*this);
    }
}

void Collider::OnDisabled() {
    LeavePhysics();
}

void Collider::OnDestroyed() {
    LeavePhysics();
}

void Collider::OnPlacementChanged() {
    // The node has just worked out its new placement, and its lines are in cache: the shape
    // and its box are built now rather than when the physics syncs. Of this collider only the
    // first line has come in with the call; the others (the flags and offset, the shape and
    // its boxes, then the subclass's settings after the last field) are all asked for at
    // once, so they come in together rather than one after the other.
    __builtin_prefetch(&offset_);
    __builtin_prefetch(&aabb_);
    __builtin_prefetch(&searchRound_);
    if (physics_ != nullptr && watchingPlacement_) {
        physics_->FollowPlacement(*this);
    } else {
        shapeStale_ = true;
    }
}

void Collider::LeavePhysics() {
    if (physics_ != nullptr) {
        physics_->Remove(*this);
    }
}

}  // namespace engine
