/*
 * Ties a slot to its bone and pose: reaching the bone settles deferred bones first, and only a
 * differing tint moves the look version.
 */
#include "engine/anim/Slot.h"

#include "engine/anim/SkeletonPose.h"

namespace engine {

Slot::Slot(const SkeletonModel::SlotSetup& setup, int index, Bone& bone, SkeletonPose& pose)
    : setup_(&setup), index_(index), bone_(&bone), pose_(&pose), color_(setup.color) {}

Bone& Slot::AttachedBone() const {
    pose_->SettleBones();
    return *bone_;
}

void Slot::SetTint(const Color& color) {
    if (!(color_ == color)) {
        color_ = color;
        pose_->MarkLookChanged();
    }
}

}  // namespace engine
