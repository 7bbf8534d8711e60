#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SkeletonPose;

// One animation of a skeleton model: a duration, keyed channels of bone and slot properties,
// and named cues at times. Bone keys are relative to the setup pose (rotation and position are
// added to it, scale multiplies it); slot keys are absolute. Keys interpolate linearly unless
// the channel is stepped; attachment keys always step.
class KeyframeAnimation {
public:
    enum class Target : uint8_t {
        BONE_ROTATION,
        BONE_POSITION,
        BONE_SCALE,
        SLOT_ATTACHMENT,
        SLOT_COLOR
    };

    struct Channel {
        Target target = Target::BONE_ROTATION;
        int index = 0;  // bone or slot index
        bool stepped = false;
        std::vector<float> times;
        // Per key: 1 float (rotation), 2 (position, scale) or 4 (colour).
        std::vector<float> values;
        // Per key, attachment channels only: the attachment name id, -1 to hide.
        std::vector<int> names;
    };

    // A named moment of the animation with its payload.
    struct Cue {
        std::string name;
        float time = 0.0f;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    // How strongly Apply writes each channel over what the pose holds. A channel i uses `full`
    // when held[i] is set (a newer animation keys the same property) and `fading` otherwise;
    // without held flags every channel uses `full`. Attachments switch at weight 0.5 and up.
    struct Weights {
        float full = 1.0f;
        float fading = 1.0f;
        std::span<const uint8_t> held;
    };

    KeyframeAnimation(std::string name, float duration, std::vector<Channel> channels,
                      std::vector<Cue> cues);

    const std::string& Name() const { return name_; }
    float Duration() const { return duration_; }
    const std::vector<Channel>& Channels() const { return channels_; }
    // Sorted by time; cues at the same time keep their file order.
    const std::vector<Cue>& Cues() const { return cues_; }
    bool HasChannel(Target target, int index) const;

    // Blends the pose at `time` (0 to Duration) into `pose`.
    void Apply(SkeletonPose& pose, float time, const Weights& weights) const;
    // The same for the slot channels alone, or the bone channels alone. Bone and slot channels
    // never touch each other's targets, so the two halves in either order equal Apply.
    void ApplySlots(SkeletonPose& pose, float time, const Weights& weights) const;
    void ApplyBones(SkeletonPose& pose, float time, const Weights& weights) const;
    // The bone channels of the bones `chosen` marks (one flag per bone of the model) alone.
    void ApplyBonesOf(SkeletonPose& pose, float time, const Weights& weights,
                      std::span<const uint8_t> chosen) const;
    bool KeysBones() const { return !boneChannels_.empty(); }

private:
    static void ApplyChannel(const Channel& channel, SkeletonPose& pose, float time, float weight);
    void ApplyListed(const std::vector<uint32_t>& listed, SkeletonPose& pose, float time,
                     const Weights& weights, std::span<const uint8_t> chosen = {}) const;

    std::string name_;
    float duration_;
    std::vector<Channel> channels_;
    std::vector<Cue> cues_;
    // Indices into channels_ of the bone channels and of the slot channels, in file order.
    std::vector<uint32_t> boneChannels_;
    std::vector<uint32_t> slotChannels_;
};

}  // namespace engine
