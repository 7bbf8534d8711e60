#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/ShapeAttachment.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/math/Color.h"

namespace engine {

class Bone;
class SkeletonPose;

// One slot of a posed skeleton: the bone it follows, the attachment it shows (or none) and its
// colour. Unlike bones, slots keep what was last set, by the game or by an animation key.
// Attachments are changed through SkeletonPose, which knows the skin.
class Slot {
public:
    Slot(const SkeletonModel::SlotSetup& setup, int index, Bone& bone, SkeletonPose& pose);

    const std::string& Name() const { return setup_->name; }
    int Index() const { return index_; }
    // Posed for the frame (see SkeletonPose on deferred bones).
    Bone& AttachedBone() const;
    const SkeletonModel::SlotSetup& Setup() const { return *setup_; }

    // The shown attachment, null when the slot shows nothing or the skin lacks it.
    const ShapeAttachment* Attachment() const { return attachment_; }
    // Name id of the shown attachment (SkeletonModel::AttachmentName), -1 for none.
    int AttachmentId() const { return attachmentId_; }

    const Color& Tint() const { return color_; }
    void SetTint(const Color& color);

private:
    friend class SkeletonPose;

    const SkeletonModel::SlotSetup* setup_;
    int index_;
    Bone* bone_;
    SkeletonPose* pose_;
    int attachmentId_ = -1;
    const ShapeAttachment* attachment_ = nullptr;
    Color color_;
    uint32_t colorPass_ = 0;  // animation pass that last blended the colour
};

}  // namespace engine
