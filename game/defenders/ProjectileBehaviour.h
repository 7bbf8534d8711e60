#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SpriteDrawable.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ProjectileAttribute.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A pooled projectile in straight flight: it moves along x at its launch speed (climbing or
// falling with the launch angle), scans its contact box every frame, and on each contact lets
// the launcher's contact handler judge the hit before it raises "AttackHit" on itself and
// "TakeDamage" on the target. A non-piercing projectile ends at its first hit; a piercing one
// hits each target once per flight. It ends when its flight time runs out, plays its impact
// animation and goes back to the projectile pool. A projectile ends once per flight.
//
// The contact handler belongs to the launcher (a weapon or an ability on the shooter), so it
// is called only while the shooter exists: a shot whose shooter is gone still hits, unjudged.
//
// The object: a ProjectileAttribute, a ProjectileBehaviour (or a subclass), a child
// "Skeleton" with the animator and its mesh, a child "BoxContact" with a box collider on the
// "Actor" layer, and a child "Shadow" with a sprite.
class ProjectileBehaviour : public ActorBehaviour {
public:
    enum class STATE : uint32_t { NONE = 0, CONSTRUCT = 1, MOVE = 2, DEATH = 3 };

    ProjectileBehaviour() = default;
    ~ProjectileBehaviour() override;

    // Data fields: the actor's.
    static void DescribeFields(engine::FieldList<ProjectileBehaviour>& f);

    // --- Flight
    // Dresses the projectile for a profile: its looping flight animation and its impact
    // animation (empty: none). Shows the shadow.
    virtual void Build(std::string_view animIdle, std::string_view animHit);
    // Starts a flight with the launch data.
    virtual void Launch(const ProjectileAttribute::BuildData& data);
    // Ends the flight: the impact animation, then back to the pool. Nothing when the flight
    // has already ended.
    virtual void Death();

    // --- State
    STATE State() const { return state; }
    const ProjectileAttribute::BuildData& projData() const;
    // Seconds of flight left.
    float TimeLife() const;
    const engine::Vec3& Velocity() const { return vectMove; }
    const std::string& AnimIdle() const { return animIdle; }
    const std::string& AnimHit() const { return animHit; }
    // The launch data waiting for the projectile to become ready, and once it flies the data
    // of the current flight. HasAttachedData is false until data is attached.
    const ProjectileAttribute::BuildData& AttachedData() const { return attachedData_; }
    void SetAttachedData(const ProjectileAttribute::BuildData& data);
    bool HasAttachedData() const { return hasAttachedData_; }
    // The skeleton node's local z rotation in degrees, kept within 0..360.
    float Pitch() const override;
    void SetPitch(float value) override;
    // The skeleton node's local y: the projectile's height above its ground point.
    float FlyHeight() const override;
    void SetFlyHeight(float value) override;
    bool HasShadow() const;
    void SetHasShadow(bool shown);
    // The contact box's size across the lane (its y); setting it keeps the x size.
    float HitBoxWidth() const;
    void SetHitBoxWidth(float width);
    engine::SkeletonAnimator* Skeleton() const { return skeletonAnimator.Get(); }
    engine::MeshDrawable* SkeletonMesh() const { return skeletonMesh.Get(); }
    engine::SpriteDrawable* Shadow() const { return sprShadow.Get(); }
    // The targets a piercing projectile has hit during this flight.
    const std::vector<engine::Ref<ActorBehaviour>>& AlreadyHit() const { return listAlreadyHits; }

    // Marks the ready flag, listens for completed animations and launches attached data.
    void DispatchReady() override;
    // The skeleton's and the shadow's sorting order from the world y.
    void UpdateDepth();

protected:
    friend class ProjectilePool;

    void Construct() override;
    void Destruct() override;
    void Tick() override;

    virtual void AnimationCompleteHandler(const engine::TrackPlayback& entry);
    // The common start once the data is in place: announce the projectile on the path,
    // set the contact box and depth, play the flight animation.
    virtual void Launch();
    // Hits what the contact box touches now.
    virtual void ScanTarget();
    virtual void UpdateConstruct();
    virtual void UpdateMove();
    virtual void UpdateDeath();

    // Set by the pool: a projectile waiting in the pool neither flies nor ends.
    void SetPooled(bool pooled);
    bool Pooled() const { return pooled_; }
    // Hands the projectile back to the pool (or just parks it when there is no pool).
    void ReturnToPool();
    // Calls the launcher's contact handler, unless the shooter that holds it is gone.
    void CallContactHandler(ActorDamageEventData& evt) const;
    ProjectileAttribute* Attribute() const { return projAttribute_.Get(); }
    engine::SceneObject* SkeletonNode() const;

    engine::Ref<engine::SkeletonAnimator> skeletonAnimator;
    STATE state = STATE::NONE;
    engine::Vec3 vectMove;
    ActorHelpers::ActorList listHits;
    // Kept for the whole flight, so held weakly.
    std::vector<engine::Ref<ActorBehaviour>> listAlreadyHits;
    // Length of the CONSTRUCT state: 0, so the first frame after a launch only waits.
    float timeTransition = 0.0f;
    std::string animIdle;
    std::string animHit;
    engine::Ref<engine::MeshDrawable> skeletonMesh;
    engine::Ref<engine::SpriteDrawable> sprShadow;

private:
    void OnTrackNotice(const engine::TrackNotice& notice);
    // One contact: the handler's judgement, "AttackHit" on the projectile, "TakeDamage" on
    // the target. False when "AttackHit" was cancelled.
    bool HitTarget(ActorBehaviour& target);
    bool AlreadyHitThisFlight(const ActorBehaviour& target) const;

    engine::Ref<ProjectileAttribute> projAttribute_;
    ProjectileAttribute::BuildData attachedData_;
    bool hasAttachedData_ = false;
    bool pooled_ = false;
    float timeCounter_ = 0.0f;
    // Ends itself with the projectile.
    engine::TrackSubscription skeletonSubscription_;
};

}  // namespace game
