/*
 * Poses a bone from its setup values and chains it to its parent.
 */
#include "engine/anim/Bone.h"

namespace engine {

Bone::Bone(const SkeletonModel::BoneSetup& setup, int index, Bone* parent)
    : setup_(&setup), index_(index), parent_(parent) {
    ResetToSetup();
}

void Bone::ResetToSetup() {
    position_ = setup_->position;
    rotation_ = setup_->rotation;
    scale_ = setup_->scale;
}

void Bone::ComputeWorld(const Affine2& root) {
    local_ = Affine2::FromPlacement(position_, rotation_, scale_);
    // The parent's stored world_ is used as is, so compute parents before children.
    world_ = (parent_ != nullptr ? parent_->world_ : root) * local_;
}

}  // namespace engine
