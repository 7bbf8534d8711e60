#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/KeyframeAnimation.h"
#include "engine/math/Vec2.h"

namespace engine {

class SkeletonPose;

// What a skeleton's bones are to be posed from, noted when its tracks are applied and carried
// out only when something first reads a bone: the animation layers (each at its time, with
// its weights) in the order they apply over the setup pose, and the placement of the skeleton
// at that moment. A crowd whose pictures come from shared builds, or that nobody draws, then
// never poses the bones of a skeleton no game code asks about.
class PendingBonePose {
public:
    struct Placement {
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        bool mirrored = false;
    };

    // Room for that many layers and held flags in all, so noting them never allocates.
    void Reserve(size_t layers, size_t heldFlags);
    // Empties the layers and notes the placement the bones will be composed at.
    void Start(const Placement& placement);
    // Notes one layer. The held flags are copied: the tracks may replace theirs before the
    // bones are posed.
    void Add(const KeyframeAnimation& animation, float time,
             const KeyframeAnimation::Weights& weights);

    const Placement& At() const { return placement_; }
    // Applies the bone channels of every layer, in the order noted, to `pose`.
    void ApplyTo(SkeletonPose& pose) const;
    // The same for the bones `chosen` marks (one flag per bone) alone.
    void ApplyTo(SkeletonPose& pose, std::span<const uint8_t> chosen) const;

private:
    struct Layer {
        const KeyframeAnimation* animation = nullptr;
        float time = 0.0f;
        float full = 1.0f;
        float fading = 1.0f;
        uint32_t heldFirst = 0;
        uint32_t heldCount = 0;
    };

    const Layer& LayerAt(uint32_t i) const { return i == 0 ? first_ : more_[i - 1]; }
    KeyframeAnimation::Weights WeightsOf(const Layer& layer) const;

    // A step of a skeleton playing one animation notes one layer without held flags: that
    // much fits one cache line, and the lists behind are touched only by blends.
    Placement placement_;
    uint32_t layerCount_ = 0;
    bool heldUsed_ = false;  // held_ has flags to clear
    Layer first_;
    std::vector<Layer> more_;  // the layers after the first
    std::vector<uint8_t> held_;
};

}  // namespace engine
