#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The behaviour that animates a skeleton on its scene object. Each Tick it advances the
// tracks by the world's scaled frame delta (so a game time scale of 0 freezes it, as does the
// tracks' own time scale), applies them to the pose, lets the pose hook adjust bones, and
// places the skeleton at the object's world position, z rotation and x/y scale.
class SkeletonAnimator : public Behaviour {
public:
    using PoseHook = std::function<void(SkeletonPose&)>;

    SkeletonAnimator() = default;
    explicit SkeletonAnimator(std::shared_ptr<const SkeletonModel> model);
    ~SkeletonAnimator() override;

    // Starts over with a new skeleton: a pose in setup and empty tracks. Handlers subscribed
    // to the old tracks and the separators are dropped. Refused from inside a notice handler.
    void SetModel(std::shared_ptr<const SkeletonModel> model);
    // Both null until a model is set.
    SkeletonPose* Pose() const { return pose_.get(); }
    AnimationTracks* Tracks() const { return tracks_.get(); }

    // Runs after the tracks are applied and before world transforms: where game code sets
    // bones of its own (an aim bone) so they survive the frame's animation.
    void SetPoseHook(PoseHook hook) { hook_ = std::move(hook); }

    // --- Render separation
    // Splits the draw order after the named slot (see SkeletonGeometry). False for an unknown
    // slot or without a model.
    bool AddSeparator(std::string_view slot);
    void ClearSeparators() { separators_.clear(); }
    std::span<const int> Separators() const { return separators_; }
    int PartCount() const { return static_cast<int>(separators_.size()) + 1; }
    void BuildGeometry(SkeletonGeometry& out) const;

    // One animation step of `delta` seconds: advance the tracks (their notices are delivered
    // here), then Refresh.
    void Step(float delta);
    // Applies the tracks, runs the hook and recomputes world transforms at the object's
    // current placement, without moving time.
    void Refresh();

protected:
    void OnFirstFrame() override { Refresh(); }
    void Tick() override;

private:
    void PlaceAtOwner();

    std::unique_ptr<SkeletonPose> pose_;
    std::unique_ptr<AnimationTracks> tracks_;  // refers to pose_, so declared (and gone) after
    PoseHook hook_;
    std::vector<int> separators_;
};

}  // namespace engine
