#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::DescribeFields(FieldList<Collider>& f) {
    f.Add("offset", &Collider::offset_).Add("trigger", &Collider::trigger_);
}

Collider::Collider(Vec2 offset, bool trigger, bool enabled) : offset_(offset), trigger_(trigger) {
    SetEnabled(enabled);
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

int Collider::Layer() const {
    return Owner() != nullptr ? Owner()->Layer() : 0;
}

const ConvexShape2D& Collider::WorldShape() const {
    if (shapeStale_ || !watchingPlacement_) {
        const Affine2 placement = Owner() != nullptr ? Owner()->PlaneMap() : Affine2{};
        BuildWorldShape(placement, shape_);
        aabb_ = shape_.Aabb();
        if (!aabb_.IsValid()) {
            // A node placed at infinity or NaN: keep the broadphase sound; it matches nothing.
            aabb_.lowerBound.SetZero();
            aabb_.upperBound.SetZero();
        }
        shapeStale_ = false;
        ++shapeStamp_;
    }
    return shape_;
}

const b2AABB& Collider::WorldAabb() const {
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
    Owner()->WatchPlacement();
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
    ShapeChanged();
}

void Collider::LeavePhysics() {
    if (physics_ != nullptr) {
        physics_->Remove(*this);
    }
}

}  // namespace engine
