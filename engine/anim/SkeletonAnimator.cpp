#include "engine/anim/SkeletonAnimator.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

SkeletonAnimator::SkeletonAnimator(std::shared_ptr<const SkeletonModel> model) {
    SetModel(std::move(model));
}

SkeletonAnimator::~SkeletonAnimator() = default;

// Replacing the tracks while they call handlers would pull them from under their own loop.
void SkeletonAnimator::SetModel(std::shared_ptr<const SkeletonModel> model) {
    if (tracks_ != nullptr && tracks_->IsDelivering()) {
        Log::Warning("SkeletonAnimator::SetModel called from a notice handler; ignored", Owner());
        return;
    }
    tracks_.reset();
    pose_.reset();
    separators_.clear();
    if (model != nullptr) {
        pose_ = std::make_unique<SkeletonPose>(std::move(model));
        tracks_ = std::make_unique<AnimationTracks>(*pose_);
    }
}

bool SkeletonAnimator::AddSeparator(std::string_view slot) {
    if (pose_ == nullptr) {
        return false;
    }
    const int index = pose_->Model().SlotIndex(slot);
    if (index < 0) {
        return false;
    }
    if (std::find(separators_.begin(), separators_.end(), index) == separators_.end()) {
        separators_.push_back(index);
    }
    return true;
}

void SkeletonAnimator::BuildGeometry(SkeletonGeometry& out) const {
    if (pose_ != nullptr) {
        out.Build(*pose_, separators_);
    }
}

void SkeletonAnimator::Tick() {
    if (World* world = OwnerWorld()) {
        Step(world->Time().Delta());
    }
}

void SkeletonAnimator::Step(float delta) {
    if (tracks_ == nullptr) {
        return;
    }
    tracks_->Advance(delta);
    Refresh();
}

void SkeletonAnimator::Refresh() {
    if (pose_ == nullptr) {
        return;
    }
    tracks_->Apply();
    if (hook_) {
        hook_(*pose_);
    }
    PlaceAtOwner();
    pose_->ComputeWorld();
}

void SkeletonAnimator::PlaceAtOwner() {
    const SceneObject* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    const Vec3 position = owner->WorldPosition();
    const Vec3 scale = owner->WorldScale();
    pose_->SetPlacement(position.XY(), owner->WorldEulerAngles().z, scale.XY());
}

}  // namespace engine
