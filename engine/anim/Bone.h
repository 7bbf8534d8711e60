#pragma once

#include <string>

#include "engine/math/Affine2.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/math/Vec2.h"

namespace engine {

// One bone of a posed skeleton: its local placement relative to its parent (animations write
// it each frame starting from the setup pose) and the world transform SkeletonPose computes.
class Bone {
public:
    Bone(const SkeletonModel::BoneSetup& setup, int index, Bone* parent);

    const std::string& Name() const { return setup_->name; }
    int Index() const { return index_; }
    Bone* Parent() const { return parent_; }
    const SkeletonModel::BoneSetup& Setup() const { return *setup_; }

    // --- Local placement
    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 position) { position_ = position; }
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    Vec2 Scale() const { return scale_; }
    void SetScale(Vec2 scale) { scale_ = scale; }
    void ResetToSetup();

    // The local placement as a map, as of the last SkeletonPose::ComputeWorld.
    const Affine2& LocalMap() const { return local_; }

    // --- World placement, as of the last SkeletonPose::ComputeWorld
    const Affine2& World() const { return world_; }
    Vec2 WorldPosition() const { return world_.Translation(); }
    // Direction of the bone's x axis in degrees.
    float WorldRotation() const { return world_.RotationDegrees(); }
    float WorldScaleX() const { return world_.ScaleX(); }
    float WorldScaleY() const { return world_.ScaleY(); }
    Vec2 LocalToWorld(Vec2 local) const { return world_.Apply(local); }
    // The world position of the bone's tip (its length along its x axis).
    Vec2 WorldTip() const { return world_.Apply({setup_->length, 0.0f}); }

private:
    friend class SkeletonPose;
    void ComputeWorld(const Affine2& root);

    const SkeletonModel::BoneSetup* setup_;
    int index_;
    Bone* parent_;
    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
    Affine2 local_;
    Affine2 world_;
};

}  // namespace engine
