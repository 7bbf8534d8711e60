#include "engine/anim/PendingBonePose.h"

#include <span>

namespace engine {

void PendingBonePose::Reserve(size_t layers, size_t heldFlags) {
    layers_.reserve(layers);
    held_.reserve(heldFlags);
}

void PendingBonePose::Start(const Placement& placement) {
    placement_ = placement;
    layers_.clear();
    held_.clear();
}

void PendingBonePose::Add(const KeyframeAnimation& animation, float time,
                          const KeyframeAnimation::Weights& weights) {
    if (!animation.KeysBones()) {
        return;
    }
    const auto first = static_cast<uint32_t>(held_.size());
    held_.insert(held_.end(), weights.held.begin(), weights.held.end());
    layers_.push_back({&animation, time, weights.full, weights.fading, first,
                       static_cast<uint32_t>(weights.held.size())});
}

void PendingBonePose::ApplyTo(SkeletonPose& pose) const {
    for (const Layer& layer : layers_) {
        const std::span<const uint8_t> held(held_.data() + layer.heldFirst, layer.heldCount);
        layer.animation->ApplyBones(pose, layer.time, {layer.full, layer.fading, held});
    }
}

void PendingBonePose::ApplyTo(SkeletonPose& pose, std::span<const uint8_t> chosen) const {
    for (const Layer& layer : layers_) {
        const std::span<const uint8_t> held(held_.data() + layer.heldFirst, layer.heldCount);
        layer.animation->ApplyBonesOf(pose, layer.time, {layer.full, layer.fading, held}, chosen);
    }
}

}  // namespace engine
