/*
 * Samples keyed channels at a given time and blends the results into a SkeletonPose. The
 * constructor sorts the cues and splits the channels into a bone list and a slot list. Each apply
 * call picks a weight per channel from the held flags, skips the channel when that weight is not
 * above 0, and otherwise hands it to ApplyChannel. There FindSpan locates the keys, Sample
 * interpolates their values, and Mix or MixAngle moves a bone from what the pose holds towards the
 * target. Because each blend starts from the current pose, the order in which animations are
 * applied matters.
 */
#include "engine/anim/KeyframeAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonPose.h"

namespace engine {

namespace {

constexpr float kAttachmentThreshold = 0.5f;

// The key at or before `time` and the blend factor towards the following key.
struct KeySpan {
    size_t key = 0;
    float toward = 0.0f;
};

// `times` must be ascending. With times 0, 1, 3 and time 2, upper_bound stops at the 3, so the key
// is 1 and the factor is (2 - 1) / (3 - 1) = 0.5. A time before the first key gives key 0
// unblended, and the last key holds from its own time on.
KeySpan FindSpan(const std::vector<float>& times, float time, bool stepped) {
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    if (after == times.begin()) {
        return {0, 0.0f};
    }
    const size_t key = static_cast<size_t>(after - times.begin()) - 1;
    if (stepped || key + 1 == times.size()) {
        return {key, 0.0f};
    }
    const float span = times[key + 1] - times[key];
    return {key, span > 0.0f ? (time - times[key]) / span : 1.0f};
}

float Sample(const std::vector<float>& values, size_t stride, const KeySpan& at, size_t part) {
    const float from = values[at.key * stride + part];
    // Returning here also keeps the last key, whose factor is 0, from reading a following key past
    // the end of `values`.
    if (at.toward == 0.0f) {
        return from;
    }
    const float to = values[(at.key + 1) * stride + part];
    return from + (to - from) * at.toward;
}

float Mix(float base, float target, float weight) {
    return weight >= 1.0f ? target : base + (target - base) * weight;
}

// Rotations blend along the shorter way round so that 170 and -170 meet at 180.
float MixAngle(float base, float target, float weight) {
    // From 350 to 10 the difference of -340 wraps to 20, so weight 0.25 gives 355. The result is
    // not wrapped back: weight 0.75 gives 365.
    return weight >= 1.0f ? target : base + std::remainder(target - base, 360.0f) * weight;
}

}  // namespace

KeyframeAnimation::KeyframeAnimation(std::string name, float duration,
                                     std::vector<Channel> channels, std::vector<Cue> cues)
    : name_(std::move(name)),
      duration_(duration),
      channels_(std::move(channels)),
      cues_(std::move(cues)) {
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const Cue& a, const Cue& b) { return a.time < b.time; });
    // The lists hold positions in channels_, so the same number also finds a channel's held flag
    // in ApplyListed.
    for (uint32_t i = 0; i < channels_.size(); ++i) {
        const bool slot = channels_[i].target == Target::SLOT_ATTACHMENT ||
                          channels_[i].target == Target::SLOT_COLOR;
        (slot ? slotChannels_ : boneChannels_).push_back(i);
    }
}

bool KeyframeAnimation::HasChannel(Target target, int index) const {
    return std::any_of(channels_.begin(), channels_.end(),
                       [&](const Channel& c) { return c.target == target && c.index == index; });
}

void KeyframeAnimation::Apply(SkeletonPose& pose, float time, const Weights& weights) const {
    for (size_t i = 0; i < channels_.size(); ++i) {
        // A flag list shorter than the channel list is allowed: channels beyond its end count as
        // not held and use the fading weight.
        const bool held = i < weights.held.size() && weights.held[i] != 0;
        const float weight = weights.held.empty() || held ? weights.full : weights.fading;
        if (weight > 0.0f) {
            ApplyChannel(channels_[i], pose, time, weight);
        }
    }
}

void KeyframeAnimation::ApplySlots(SkeletonPose& pose, float time, const Weights& weights) const {
    ApplyListed(slotChannels_, pose, time, weights);
}

void KeyframeAnimation::ApplyBones(SkeletonPose& pose, float time, const Weights& weights) const {
    ApplyListed(boneChannels_, pose, time, weights);
}

void KeyframeAnimation::ApplyBonesOf(SkeletonPose& pose, float time, const Weights& weights,
                                     std::span<const uint8_t> chosen) const {
    ApplyListed(boneChannels_, pose, time, weights, chosen);
}

// Without `chosen` every listed channel applies.
void KeyframeAnimation::ApplyListed(const std::vector<uint32_t>& listed, SkeletonPose& pose,
                                    float time, const Weights& weights,
                                    std::span<const uint8_t> chosen) const {
    for (const uint32_t i : listed) {
        // `chosen` is indexed by bone, while the held flags below are indexed by channel. An empty
        // `chosen` means no filter, not that no bone is chosen.
        if (!chosen.empty() && chosen[static_cast<size_t>(channels_[i].index)] == 0) {
            continue;
        }
        const bool held = i < weights.held.size() && weights.held[i] != 0;
        const float weight = weights.held.empty() || held ? weights.full : weights.fading;
        if (weight > 0.0f) {
            ApplyChannel(channels_[i], pose, time, weight);
        }
    }
}

// Measured hot path: runs for every channel of every playing animation each frame.
void KeyframeAnimation::ApplyChannel(const Channel& channel, SkeletonPose& pose, float time,
                                     float weight) {
    const bool stepped = channel.stepped || channel.target == Target::SLOT_ATTACHMENT;
    const KeySpan at = FindSpan(channel.times, time, stepped);
    switch (channel.target) {
        case Target::BONE_ROTATION: {
            Bone& bone = pose.BoneAt(channel.index);
            // The key is added to the setup rotation, not to the current one. With setup 10, key
            // 30, the bone at 20 and weight 0.5, the target is 40 and the bone ends at 30. Keys
            // themselves blend linearly, so keys of 0 and 720 make two full turns.
            const float target = bone.Setup().rotation + Sample(channel.values, 1, at, 0);
            bone.SetRotation(MixAngle(bone.Rotation(), target, weight));
            break;
        }
        case Target::BONE_POSITION: {
            Bone& bone = pose.BoneAt(channel.index);
            const Vec2 target = bone.Setup().position + Vec2{Sample(channel.values, 2, at, 0),
                                                             Sample(channel.values, 2, at, 1)};
            const Vec2 base = bone.Position();
            bone.SetPosition({Mix(base.x, target.x, weight), Mix(base.y, target.y, weight)});
            break;
        }
        case Target::BONE_SCALE: {
            Bone& bone = pose.BoneAt(channel.index);
            const Vec2 setup = bone.Setup().scale;
            const Vec2 target{setup.x * Sample(channel.values, 2, at, 0),
                              setup.y * Sample(channel.values, 2, at, 1)};
            const Vec2 base = bone.Scale();
            bone.SetScale({Mix(base.x, target.x, weight), Mix(base.y, target.y, weight)});
            break;
        }
        case Target::SLOT_ATTACHMENT:
            // An attachment cannot be half shown, so it switches or stays. Before the first key
            // FindSpan still reports key 0, and the time test keeps that key from showing early.
            if (weight >= kAttachmentThreshold && time >= channel.times.front()) {
                pose.ShowAttachmentId(channel.index, channel.names[at.key]);
            }
            break;
        case Target::SLOT_COLOR: {
            const Color target{Sample(channel.values, 4, at, 0), Sample(channel.values, 4, at, 1),
                               Sample(channel.values, 4, at, 2), Sample(channel.values, 4, at, 3)};
            pose.BlendSlotColor(channel.index, target, weight);
            break;
        }
    }
}

}  // namespace engine
