#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/PosedGeometry.h"

namespace engine {

class KeyframeAnimation;
class ShapeAttachment;
class SkeletonAnimator;
class SkeletonModel;
class SkeletonPose;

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
//
// The kept poses live in rooms, one per model, each pose with buffers sized for the model's
// largest pose. A room is made when its model is first seen, with a place for every pose its
// animations can show (both mirrors) but a quarter of the budget at most, so the first
// models seen never take every place from later ones. A new pose takes a never used place of
// its model's room, else the place (and buffers) of one nobody stood in for kIdleFrames
// drawn frames; only when neither is there does the room grow, doubling, up to half the
// budget of kMaxPoses over all models (beyond it the pose is drawn alone). So new poses allocate
// only while a crowd shows more poses at once than its room has ever held.
class SkeletonPoseCache {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // Beyond this many kept poses, new ones are not kept: their skeletons draw their own.
    static constexpr size_t kMaxPoses = 4096;
    // Drawn frames a pose stays untouched, once nobody stands in it, before a full room may
    // give its place to a new pose.
    static constexpr uint32_t kIdleFrames = 30;

    SkeletonPoseCache();
    ~SkeletonPoseCache();
    SkeletonPoseCache(const SkeletonPoseCache&) = delete;
    SkeletonPoseCache& operator=(const SkeletonPoseCache&) = delete;

    // What a skeleton last matched, kept by its renderer between frames: while its pose's look
    // stays unchanged (SkeletonPose::LookVersion) and the kept pose it stands in has the same
    // look, the slot by slot comparison is skipped.
    struct Match {
        uint64_t poseSerial = 0;
        uint32_t lookVersion = 0;
        uint64_t look = 0;  // the serial of the look found; 0 for none
    };

    // Fewer poses than kMaxPoses in all (a smaller footprint); only before the first is kept.
    void SetBudget(size_t poses);

    // The kept pose the animator's skeleton stands in, built from it when new; null when the
    // skeleton must draw its own. `match`, when given, remembers the comparison. The geometry
    // stays valid for kIdleFrames EndFrames after the last Find that returned it.
    const PosedGeometry* Find(const SkeletonAnimator& animator, Match* match = nullptr);
    // Closes a drawn frame (the render system calls it once the frame's list is built).
    void EndFrame();

    // Whether `geometry` is one of the kept poses' (a drawable showing one must let go of it
    // before the cache goes).
    bool Holds(const PosedGeometry* geometry) const;

    size_t PoseCount() const { return livePoses_; }
    // Distinct looks among the kept poses.
    size_t LookCount() const { return liveLooks_.size(); }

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
    static constexpr uint32_t kNone = 0xffffffffu;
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
        size_t hash = 0;
        uint64_t serial = 0;  // 0 while the entry is free
        uint32_t poses = 0;   // kept poses in this look
        uint32_t listed = 0;  // its place in liveLooks_
    };
    struct LiveLook {
        size_t hash;
        uint32_t look;
    };
    struct Pose {
        Key key;                // its model is kept alive by the pose's look
        uint32_t look = kNone;  // kNone while the entry is free
        uint32_t next = kNone;  // the next pose in the same bucket
        PosedGeometry geometry;
    };
    // The poses made for one model (entries of poses_, in the order the room took them), how
    // many of them have been used, and where the search for one to reuse goes on.
    struct Room {
        const SkeletonModel* model = nullptr;
        std::vector<uint32_t> members;
        uint32_t used = 0;
        uint32_t hand = 0;
    };

    static bool KeyOf(const SkeletonAnimator& animator, Key& key);
    static size_t HashOf(const Key& key);
    static size_t LookHash(const SkeletonPose& pose);
    static bool LooksAlike(const Look& kept, const SkeletonPose& pose);
    void Prepare();
    uint32_t& BucketOf(const Key& key);
    uint32_t LookOf(const SkeletonPose& pose);
    uint32_t RoomOf(const SkeletonModel& model);
    uint32_t PlaceIn(Room& room);
    bool Grow(Room& room);
    const PosedGeometry* Keep(const Key& key, const SkeletonAnimator& animator, uint32_t& look);
    void Release(uint32_t index);

    // Made on the first new pose, at their full size, so nothing moves or grows afterwards.
    std::unique_ptr<Pose[]> poses_;
    std::vector<uint64_t> lastFound_;  // the frame each pose was last found in, side by side
    std::vector<uint32_t> buckets_;    // the first pose of each hash bucket
    std::vector<Room> rooms_;
    std::vector<Look> looks_;
    std::vector<uint32_t> freeLooks_;
    std::vector<LiveLook> liveLooks_;  // the looks in use, side by side for the search
    size_t budget_ = kMaxPoses;
    uint32_t posesMade_ = 0;  // entries of poses_ given to a room
    uint32_t lastRoom_ = 0;   // the room last asked for: a crowd asks for one model in a row
    size_t livePoses_ = 0;
    uint64_t frame_ = 1;
    uint64_t lookSerials_ = 0;
};

}  // namespace engine
