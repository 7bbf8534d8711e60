#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/TrackSubscribers.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/data/NamedAsset.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class FieldList;

// The behaviour that animates a skeleton on its scene object. Each Tick it advances the
// tracks by the world's scaled frame delta (so a game time scale of 0 freezes it, as does the
// tracks' own time scale), applies them to the pose, lets the pose hook adjust bones, and
// places the skeleton at the object's world position, z rotation and x/y scale.
//
// Without a pose hook the bones are posed on demand: the step writes the slots and notes the
// bones' layers, and the first read of a bone that frame poses them (see SkeletonPose). Most
// of a crowd is never asked where its bones are, and its pictures come from shared builds, so
// most skeletons never pose. Notices fire from the track times either way.
//
// Built from data, it names its skeleton file and how to start: when it comes to life (before
// any behaviour's first frame, so they find its tracks) it loads the skeleton through the
// world's SkeletonSystem, shows the skin, sets the tracks' time scale and plays the start
// animation on track 0.
//
// Line-aligned, so that the two lines the world's tick walk fetches ahead of each behaviour
// are the ones holding what a step reads first.
class alignas(64) SkeletonAnimator : public Behaviour {
public:
    using PoseHook = std::function<void(SkeletonPose&)>;

    // Data fields: "skeleton" (a file name under skeletons/ without ".json"), "skin",
    // "animation" and "loop" (the start animation on track 0; looped unless "loop" is false),
    // "timeScale" (0 or more).
    static void DescribeFields(FieldList<SkeletonAnimator>& f);

    SkeletonAnimator() = default;
    explicit SkeletonAnimator(std::shared_ptr<const SkeletonModel> model);
    ~SkeletonAnimator() override;

    // Starts over with a new skeleton: a pose in setup and empty tracks; the separators are
    // dropped, the subscriptions stay. Refused from inside a notice handler. Copies of the
    // animator start with the same skeleton and no subscriptions.
    void SetModel(std::shared_ptr<const SkeletonModel> model);
    // The skeleton's name; also set while a skeleton named by data is not loaded yet.
    const std::string& SkeletonName() const { return skeleton_.name; }
    // Both null until a model is set.
    SkeletonPose* Pose() const { return pose_; }
    AnimationTracks* Tracks() const { return tracks_; }

    // Hears every notice of the tracks (START, INTERRUPT, COMPLETE, END and the cues), of this
    // model and of any model set later, until the returned handle is destroyed or reset. May
    // be called before a model is set. See TrackSubscribers for calls from inside a handler.
    [[nodiscard]] TrackSubscription Subscribe(TrackSubscribers::Handler handler);

    // Runs after the tracks are applied and before world transforms: where game code sets
    // bones of its own (an aim bone) so they survive the frame's animation.
    void SetPoseHook(PoseHook hook) {
        hook_ = std::move(hook);
        hooked_ = static_cast<bool>(hook_);
    }
    // A hooked pose is game code's own: renderers never share it with other skeletons.
    bool HasPoseHook() const { return hooked_; }
    // Whether an unhooked skeleton poses its bones only when they are read (on by default);
    // off, every step poses them, the same bones at a cost.
    bool BonesOnDemand() const { return bonesOnDemand_; }
    void SetBonesOnDemand(bool onDemand) { bonesOnDemand_ = onDemand; }

    // What alone shaped the pose of the last step (or Refresh), for renderers that share one
    // build between skeletons in the same pose: the one animation playing, with its time and
    // whether it loops. Null while several tracks play, an entry blends or fades, or after
    // the pose was applied or recomputed since by other code (then only its own build shows
    // it). Calls on the tracks after the step do not change what the step posed.
    const KeyframeAnimation* SoleAnimation(float& time, bool& loops) const;

    // --- Render separation
    // Splits the draw order after the named slot (see SkeletonGeometry). False for an unknown
    // slot or without a model.
    bool AddSeparator(std::string_view slot);
    void ClearSeparators() { separators_.clear(); }
    // Makes room for `count` separators, so adding them later allocates nothing.
    void ReserveSeparators(size_t count) { separators_.reserve(count); }
    std::span<const int> Separators() const { return separators_; }
    int PartCount() const { return static_cast<int>(separators_.size()) + 1; }
    void BuildGeometry(SkeletonGeometry& out) const;

    // One animation step of `delta` seconds: advance the tracks (their notices are delivered
    // here), then Refresh.
    void Step(float delta);
    // Applies the tracks, runs the hook and recomputes world transforms at the object's
    // current placement (or notes all that for the first bone read), without moving time.
    void Refresh();

protected:
    void OnCreated() override;
    void OnFirstFrame() override { Refresh(); }
    void Tick() override;
    void OnPlacementChanged() override { placementStale_ = true; }

private:
    // Hands the owner's world placement to the pose; only after the owner (or an ancestor)
    // moved since the last time, as most skeletons of a battle stand still in most frames.
    void PlaceAtOwner();
    // The owner's world z rotation in degrees.
    static float WorldTurn(const SceneObject& owner);
    void NoteSoleAnimation();
    void NoteShown(const AnimationTracks::Shown& shown);
    // Starts the model and the settings named by data; problems go to the engine log.
    void StartFromData();
    void ApplyStartSettings();
    // Why a data field cannot start on the skeleton named, or an empty string.
    static std::string TimeScaleProblem(const SkeletonAnimator& animator);
    static std::string SkeletonProblem(const SkeletonAnimator& animator);
    static std::string SkinProblem(const SkeletonAnimator& animator);
    static std::string AnimationProblem(const SkeletonAnimator& animator);
    // The model the data names, when it loads; null otherwise.
    const SkeletonModel* CheckedModel() const;

    // The pose and the tracks that animate it, made together inside the animator so that a
    // step finds them next to the animator's own state.
    struct Animated {
        Animated(std::shared_ptr<const SkeletonModel> model,
                 std::shared_ptr<TrackSubscribers> subscribers)
            : pose(std::move(model)), tracks(pose, std::move(subscribers)) {}
        SkeletonPose pose;
        AnimationTracks tracks;  // refers to pose, so declared (and gone) after
    };

    // What every step and every renderer's look at the sole animation read comes first: right
    // after the behaviour's own state, in the lines the world's tick walk fetches ahead, with
    // the pose (whose version SoleAnimation compares) starting right behind it.
    // Both in animated_, or null without a model.
    SkeletonPose* pose_ = nullptr;
    AnimationTracks* tracks_ = nullptr;
    // NoteSoleAnimation's findings, valid while the pose's version is the one noted.
    const KeyframeAnimation* soleAnimation_ = nullptr;
    float soleTime_ = 0.0f;
    uint32_t solePoseVersion_ = 0;
    bool soleLoops_ = false;
    bool bonesOnDemand_ = true;
    bool hooked_ = false;  // hook_ is set
    // The owner reports its placement changes to this animator once it was first placed.
    bool watchingPlacement_ = false;
    bool placementStale_ = true;
    std::optional<Animated> animated_;

    std::shared_ptr<TrackSubscribers> subscribers_ = TrackSubscribers::Create();
    PoseHook hook_;
    std::vector<int> separators_;

    NamedAsset<SkeletonModel> skeleton_;
    std::string skin_;
    std::string animation_;
    bool loop_ = true;
    float timeScale_ = 1.0f;
};

}  // namespace engine
