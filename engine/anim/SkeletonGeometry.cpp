#include "engine/anim/SkeletonGeometry.h"

#include <algorithm>

#include "engine/anim/SkeletonPose.h"

namespace engine {

void SkeletonGeometry::Build(const SkeletonPose& pose, std::span<const int> separators,
                             const Affine2& space) {
    vertices_.clear();
    indices_.clear();
    slotRanges_.clear();
    parts_.clear();
    parts_.push_back({});
    for (int slot = 0; slot < pose.SlotCount(); ++slot) {
        AddSlot(pose, slot, space);
        if (std::find(separators.begin(), separators.end(), slot) != separators.end()) {
            ClosePart();
        }
    }
}

// Measured hot path: every vertex of every shown shape, each frame.
void SkeletonGeometry::AddSlot(const SkeletonPose& pose, int slotIndex, const Affine2& space) {
    const Slot& slot = pose.SlotAt(slotIndex);
    const ShapeAttachment* shape = slot.Attachment();
    if (shape == nullptr || shape->IsPoint()) {
        return;
    }
    const Color color = pose.Tint() * slot.Tint() * shape->Tint();
    if (color.a <= 0.0f) {
        return;
    }
    const Affine2 map = space * slot.AttachedBone().World();
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vec2& v : shape->Vertices()) {
        vertices_.push_back({map.Apply(v), color});
    }
    const auto first = static_cast<uint32_t>(indices_.size());
    for (uint16_t index : shape->Indices()) {
        indices_.push_back(base + index);
    }
    slotRanges_.push_back({slotIndex, first, static_cast<uint32_t>(indices_.size()) - first});
    Part& part = parts_.back();
    part.indexCount += static_cast<uint32_t>(indices_.size()) - first;
    ++part.slotRangeCount;
}

void SkeletonGeometry::ClosePart() {
    parts_.push_back(
        {static_cast<uint32_t>(indices_.size()), 0, static_cast<uint32_t>(slotRanges_.size()), 0});
}

}  // namespace engine
