/*
 * Records animation layers and later replays their bone channels onto a pose in the order they
 * were added. Start opens a new recording, since Add only appends; ApplyTo leaves the recording as
 * it is, so it can run more than once. Animations are kept by pointer and must outlive the last
 * replay.
 */
#include "engine/anim/PendingBonePose.h"

#include <span>

namespace engine {

void PendingBonePose::Reserve(size_t layers, size_t heldFlags) {
    more_.reserve(layers > 1 ? layers - 1 : 0);
    held_.reserve(heldFlags);
}

void PendingBonePose::Start(const Placement& placement) {
    placement_ = placement;
    if (layerCount_ > 1) {
        more_.clear();
    }
    layerCount_ = 0;
    if (heldUsed_) {
        held_.clear();
        heldUsed_ = false;
    }
}

void PendingBonePose::Add(const KeyframeAnimation& animation, float time,
                          const KeyframeAnimation::Weights& weights) {
    if (!animation.KeysBones()) {
        return;
    }
    uint32_t first = 0;
    if (!weights.held.empty()) {
        // An offset is kept instead of a pointer because held_ may reallocate when later layers
        // append their flags.
        first = static_cast<uint32_t>(held_.size());
        held_.insert(held_.end(), weights.held.begin(), weights.held.end());
        heldUsed_ = true;
    }
    const Layer layer{&animation, time, weights.full, weights.fading, first,
                      static_cast<uint32_t>(weights.held.size())};
    if (layerCount_ == 0) {
        first_ = layer;
    } else {
        more_.push_back(layer);
    }
    ++layerCount_;
}

KeyframeAnimation::Weights PendingBonePose::WeightsOf(const Layer& layer) const {
    // A layer noted without flags has count 0, so its span is empty and its channels use the full
    // weight.
    return {layer.full, layer.fading, {held_.data() + layer.heldFirst, layer.heldCount}};
}

void PendingBonePose::ApplyTo(SkeletonPose& pose) const {
    for (uint32_t i = 0; i < layerCount_; ++i) {
        const Layer& layer = LayerAt(i);
        layer.animation->ApplyBones(pose, layer.time, WeightsOf(layer));
    }
}

void PendingBonePose::ApplyTo(SkeletonPose& pose, std::span<const uint8_t> chosen) const {
    for (uint32_t i = 0; i < layerCount_; ++i) {
        const Layer& layer = LayerAt(i);
        layer.animation->ApplyBonesOf(pose, layer.time, WeightsOf(layer), chosen);
    }
}

}  // namespace engine
