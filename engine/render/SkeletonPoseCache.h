#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/PosedGeometry.h"

namespace engine {

class KeyframeAnimation;
class ShapeAttachment;
class SkeletonAnimator;
class SkeletonModel;

// Skeleton poses shared between the drawn skeletons of a world. A crowd walking the same
// animation shows only as many poses as the animation has frames, so each pose is built once
// and every skeleton standing in it draws that one build at its own place.
//
// A pose is told apart by its model, skin, mirror and the one animation it plays (looped or
// not) at a frame of kFrameSeconds; it is built from the first skeleton found in it and kept
// across frames. A skeleton shares only when nothing but that animation shapes its pose: no
// pose hook, one track playing, not blending, and its slots showing the same attachments and
// colours as the kept pose (so a skeleton whose colours or attachments game code changed, or
// one whose keys switch within the frame, keeps its own).
class SkeletonPoseCache {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // Beyond this many poses, new ones are not kept: their skeletons draw their own.
    static constexpr size_t kMaxPoses = 4096;

    // What a skeleton last matched, kept by its renderer between frames: while its pose's look
    // stays unchanged (SkeletonPose::LookVersion) and the kept pose it stands in has the same
    // look, the slot by slot comparison is skipped.
    struct Match {
        uint64_t poseSerial = 0;
        uint32_t lookVersion = 0;
        uint32_t look = kNoLook;
    };

    // The kept pose the animator's skeleton stands in, built from it when new; null when the
    // skeleton must draw its own. `match`, when given, remembers the comparison.
    const PosedGeometry* Find(const SkeletonAnimator& animator, Match* match = nullptr);

    size_t PoseCount() const { return poses_.size(); }
    // Distinct looks among the kept poses.
    size_t LookCount() const { return looks_.size(); }

private:
    struct Key {
        const SkeletonModel* model = nullptr;
        const KeyframeAnimation* animation = nullptr;
        int32_t skin = -1;
        int32_t frame = 0;
        bool loop = false;
        bool mirrored = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    static constexpr uint32_t kNoLook = 0xffffffffu;
    struct SlotLook {
        const ShapeAttachment* attachment = nullptr;
        Color color;
        bool operator==(const SlotLook&) const = default;
    };
    // The tint and slots of one or more kept poses; a crowd's poses mostly share one.
    struct Look {
        std::shared_ptr<const SkeletonModel> model;  // keeps the attachment pointers meaningful
        Color tint;
        std::vector<SlotLook> slots;
    };
    struct Pose {
        std::shared_ptr<const SkeletonModel> model;  // keeps the key's pointers meaningful
        uint32_t look = kNoLook;
        PosedGeometry geometry;
    };

    static bool KeyOf(const SkeletonAnimator& animator, Key& key);
    static bool LooksAlike(const Look& kept, const SkeletonPose& pose);
    uint32_t LookOf(const SkeletonPose& pose);
    const PosedGeometry* Keep(const Key& key, const SkeletonAnimator& animator, uint32_t& look);

    std::unordered_map<Key, std::unique_ptr<Pose>, KeyHash> poses_;
    std::vector<Look> looks_;
};

}  // namespace engine
