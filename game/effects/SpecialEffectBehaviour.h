#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"
#include "game/core/OneArgEvent.h"
#include "game/effects/SpecialEffectPool.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;

// One pooled visual effect: a skeletal animation on the child "Skeleton" (its animator, mesh
// drawable and split), with an audio source on the effect's own object. Built for a profile by
// the pool, it plays its main animation a counted number of times, for a set time, or until
// its owner calls CleanUp; it may stand still, be placed once on a bone of a unit or follow
// one every frame. Cleaning up tells the listeners, empties the animation and gives the effect
// back to the pool on the fifth late step after.
class SpecialEffectBehaviour : public BehaviourBase {
public:
    static void DescribeFields(engine::FieldList<SpecialEffectBehaviour>& f);

    using Handler = OneArgEvent<SpecialEffectBehaviour*>::Handler;
    static constexpr const char* EMPTY_ANIMATION = "empty";
    static constexpr uint8_t CLEANUP_STEPS = 5;
    static constexpr int32_t PART_ORDER_STEP = 5;

    // Set by the template: the material behind Tint and Alpha. Each effect draws with its own
    // copy, so one effect's tint never shows on another.
    std::shared_ptr<const engine::Material> material;

    // --- Set-up
    // Finds the parts of the effect and asks for DispatchReady on a later frame; an effect
    // waiting in the pool is inactive, so building it calls this instead of Construct.
    void ForceConstruct();
    // Finds the parts of the effect and makes what it keeps for its whole life (its own
    // material, its listening to the animator) without making it ready, so that its first
    // build makes nothing new. The pool prepares every effect it makes.
    void Prepare();
    // Listens for completed runs and, when there is a main animation, asks for Play.
    virtual void DispatchReady();

    // Counted build: `animIdle` runs loop + 1 times (loop -1: until CleanUp), then
    // `animDeath` (empty: none) once; `snd` plays when the effect starts.
    void Build(std::string_view animIdle, std::string_view animDeath, int32_t loop,
               std::shared_ptr<const engine::AudioClip> snd);
    // Timed build: `animIdle` loops for `timeLife` seconds, fading out over the time that is
    // left after `timeFade` seconds.
    void Build(std::string_view animIdle, std::string_view animDeath, float timeLife,
               float timeFade);

    // --- Playing
    void Play();
    // Counts a completed run of any animation of the effect.
    void EffectPlayingFinished(const engine::TrackPlayback& entry);
    void CleanUp();
    void ReSound();
    // Freezes the animation for `time` seconds of game time.
    void DelayAnimation(float time);

    // --- Placement
    // The same as the skeleton forms below, on the skeleton of a unit; nothing for any other
    // actor.
    void Follow(ActorBehaviour* actor, std::string_view bone);
    void MoveTo(ActorBehaviour* actor, std::string_view attachment, bool followRotation);
    // Follows the named bone of `skeleton` every frame: standing at its feet, shown at the
    // bone's height, turned and scaled with the bone; the depth follows too.
    void Follow(engine::SkeletonAnimator* skeleton, std::string_view bone);
    // Placed once on the named bone; nothing when the skeleton has no such bone.
    void MoveTo(engine::SkeletonAnimator* skeleton, std::string_view attachment,
                bool followRotation);
    // Splits the drawing after `slot` into one part per layer name; nothing for an unknown
    // slot.
    void Separate(std::string_view slot, std::span<const std::string_view> layers);
    // Readies what a split into `parts` parts needs (its part objects, room for their list),
    // so the effect's splits make nothing.
    void PrepareSeparation(size_t parts);
    // The sorting order of the effect and of all its parts.
    void SetDepth(int32_t val);
    // Mirrors the effect along x.
    void Flip();

    void AddEventHandler(Handler handler) { eventSfx_.AddListener(handler); }
    void RemoveEventHandler(Handler handler) { eventSfx_.RemoveListener(handler); }

    // --- Properties
    bool DynamicDepth() const { return dynamicDepth_; }
    void SetDynamicDepth(bool dynamic) { dynamicDepth_ = dynamic; }
    bool Ready() const { return ready_; }
    engine::Color Tint() const;
    void SetTint(const engine::Color& color);
    float Alpha() const { return Tint().a; }
    // Clamped to 0..1; the colour's other channels stay.
    void SetAlpha(float alpha);
    float Scale() const;
    void SetScale(float scale);
    // Degrees about z.
    float Rotation() const;
    void SetRotation(float degrees);
    bool AutoPlaySound() const { return autoPlaySound_; }
    void SetAutoPlaySound(bool play) { autoPlaySound_ = play; }
    // Height of the picture above the effect's ground point.
    float FlyHeight() const;
    void SetFlyHeight(float height);
    int32_t Loop() const { return counter_; }
    void SetLoop(int32_t loop) { counter_ = loop; }
    const std::string& Layer() const;
    void SetLayer(std::string_view layer);
    bool IsFinish() const { return counter_ == 0; }
    SpecialEffectPool::PROFILE Profile() const { return profile_; }
    void SetProfile(SpecialEffectPool::PROFILE profile) { profile_ = profile; }

    // --- Inspection
    engine::SkeletonAnimator* Animator() const { return skeletonAnimator_.Get(); }
    engine::MeshDrawable* Mesh() const { return skeletonMesh_.Get(); }
    std::span<const engine::Ref<engine::MeshDrawable>> SeparatedMesh() const {
        return separatedMesh_;
    }
    uint8_t CleanupSteps() const { return tickCleanup_; }
    float TimeLife() const { return timeLife_; }
    const std::string& AnimIdle() const { return animIdle_; }

protected:
    void Construct() override;
    void Destruct() override;
    void Tick() override;
    void LateTick() override;

private:
    void BuildCommon(std::string_view animIdle, std::string_view animDeath,
                     std::shared_ptr<const engine::AudioClip> snd);
    void FindParts();
    void Listen();
    void RequestPlay();
    void OnTrackNotice(const engine::TrackNotice& notice);
    void ClearSeparation();
    void PlayEmpty();
    void UpdateDepth();
    void FollowBone();
    void TickLife(float delta);
    void SetSkeletonAlpha(float alpha);
    engine::SceneObject* AnimatorNode() const;
    const engine::Bone* FollowedBone() const;
    engine::AnimationTracks* Tracks() const;
    void TakeBoneScale(const engine::Bone& bone);
    void PlaceOnBone(const engine::SkeletonAnimator& skeleton, const engine::Bone& bone,
                     bool followX);

    OneArgEvent<SpecialEffectBehaviour*> eventSfx_;
    std::string animIdle_;
    std::string animDeath_;
    engine::Ref<engine::SkeletonAnimator> skeletonAnimator_;
    engine::Ref<engine::SkeletonSplit> skeletonSeparator_;
    engine::Ref<engine::MeshDrawable> skeletonMesh_;
    std::vector<engine::Ref<engine::MeshDrawable>> separatedMesh_;
    bool separated_ = false;
    int32_t counter_ = -1;
    std::shared_ptr<engine::Material> ownMaterial_;
    bool ready_ = false;
    bool autoPlaySound_ = true;
    engine::Ref<engine::AudioSource> sndSfx_;
    float timeStartAnimation_ = 0.0f;
    engine::Ref<engine::SkeletonAnimator> athSkeleton_;
    int athBone_ = -1;
    const engine::SkeletonModel* athModel_ = nullptr;  // the model athBone_ indexes
    std::shared_ptr<const engine::AudioClip> sndClip_;
    float timeLife_ = 0.0f;
    float timeFade_ = 0.0f;
    uint8_t tickCleanup_ = 0;
    bool dynamicDepth_ = false;
    SpecialEffectPool::PROFILE profile_ = SpecialEffectPool::PROFILE::NONE;
    engine::TrackSubscription skeletonSubscription_;
};

}  // namespace game
