#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorBehaviour.h"
#include "game/core/StampedRef.h"

namespace engine {
class AnimationTracks;
class Collider;
class MeshDrawable;
class SkeletonAnimator;
class SpriteDrawable;
class TrackPlayback;
struct TrackNotice;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class ActorDamageEventData;
class UnitAttribute;

// The actor that walks, attacks, casts and dies: the base of the hero and of the zombies.
//
// Two state variables drive a skeleton with two animation tracks: the main state (idle, move,
// ability, death, removal) plays on the main track, the alternate state (the upper-body attack)
// on the side track laid over it, so a unit can walk and attack at once. Crowd-control buffs
// are counted (stun and knock-down raise stun, disarm, root and silence; immobilise raises
// root) and answer CanAct, CanAttack and CanMove for AI and player control. Every frame the
// unit runs one update for its main state and one for its alternate state; the concrete units
// fill those in, and decide in their notice handlers what an animation's completion or its
// "attack_point" cue means.
//
// Expected children, from the unit's template: "Skeleton" (skeleton animator and the mesh that
// draws it) with "BoxBody" (body collider) under it, "BoxContact" (contact collider), "Shadow"
// (sprite), "Abilities" (one ability per child). The unit creates "Buffs" itself.
class UnitBehaviour : public ActorBehaviour {
public:
    enum class STATE : uint8_t {
        NONE = 0,
        CONSTRUCT = 1,
        IDLE = 2,
        MOVE = 3,
        ATTACK = 4,
        ABILITY = 5,
        DEATH = 6,
        REMOVE = 7,
    };

    static constexpr int SKELETON_MAIN = 0;
    static constexpr int SKELETON_SIDE = 1;
    // Blend of the side track back to nothing when an attack stops.
    static constexpr float SIDE_TRACK_MIX = 0.2f;
    // A unit hemmed in by enemies moves at this share of its speed.
    static constexpr float CROWD_SPEED_FACTOR = 0.3f;
    // Buff ids the counters answer to.
    static constexpr std::string_view KNOCK_DOWN_ID = "ST01";
    static constexpr std::string_view IMMOBILIZE_ID = "ST02";
    static constexpr std::string_view STUN_ID = "ST03";

    UnitBehaviour() = default;

    // Data fields: the actor's, and the animation names "animIdle", "animStunned",
    // "animDeath", "animMove", "animAttack".
    static void DescribeFields(engine::FieldList<UnitBehaviour>& f);

    // --- State read by everyone
    STATE State() const { return state; }
    STATE AltState() const { return stateAlt; }
    const engine::Vec3& MoveVelocity() const { return vectMove; }
    engine::SkeletonAnimator* SkeletonAnimator() const;
    UnitAttribute* Attribute() const;
    ActorAbilityBehaviour* CastingAbility() const;
    // Active crowd-control effects of each kind.
    uint8_t StunCount() const { return isStunned; }
    uint8_t SilenceCount() const { return isSilenced; }
    uint8_t DisarmCount() const { return isDisarmed; }
    uint8_t RootCount() const { return isRooted; }

    // Multiplier on the movement speed; the player manager sets the hero's from the joystick.
    float TotalMovespeedFactor() const { return totalMovespeedFactor; }
    void SetTotalMovespeedFactor(float factor) { totalMovespeedFactor = factor; }
    // Hemmed in by enemies: a moving unit slows to 30 % at once and recovers at once.
    bool IsInCrowd() const { return isInCrowd; }
    void SetIsInCrowd(bool value);

    // --- Overrides of the actor base
    void SetDepth(int32_t value) override;
    int32_t Depth() const override;
    bool IsAlive() const override;
    bool BlockPathing() const override;
    bool CanAct() const override;
    bool CanAttack() const override;
    bool CanMove() const override;
    // The local height of the "Skeleton" node.
    float FlyHeight() const override;
    void SetFlyHeight(float value) override;
    // Hit points over maximum hit points; 0 when the maximum is not positive.
    float HealthPercent() const override;
    // The "Skeleton" node's local scale, uniform.
    float BodyScale() const override;
    void SetBodyScale(float value) override;
    // Makes the unit's abilities live, then marks it ready.
    void DispatchReady() override;

    using ActorBehaviour::Attack;
    void Attack() override;
    void AttackStop() override;
    // Angle in radians.
    void MoveToward(float angle) override;
    // Velocity = direction (not normalized) x speed x movement factor x crowd factor.
    void MoveToward(const engine::Vec3& direction) override;
    void MoveStop() override;
    void ApplyBuff(ActorBuffBehaviour* buff) override;
    void DeApplyBuff(ActorBuffBehaviour* buff) override;

    // --- New virtual operations
    virtual uint8_t Level() const;
    // Stores the level and recalculates the record, keeping the current hit points.
    virtual void SetLevel(uint8_t value);
    virtual bool IsIdle() const;
    virtual bool IsMoving() const;
    virtual bool IsAttacking() const;
    virtual bool IsCasting() const;
    virtual float AttackRange() const;
    virtual float AttackDamage() const;
    virtual float ArmorReduction() const;
    // Where the unit's projectiles and ability projectiles start: its world position here.
    virtual engine::Vec3 LaunchOffset() const;
    virtual engine::Vec3 AbilityLaunchOffset() const;
    // Forget the state without any other effect, so the next SetState or SetAltState runs
    // even for the state the unit was in (an idle animation restarts).
    virtual UnitBehaviour& ResetState();
    virtual UnitBehaviour& ResetAltState();
    // Damage and heal intake, registered for "TakeDamage" and "RestoreDamage"; empty here.
    virtual void TakeDamageHandler(ActorEventData& eventData);
    virtual void RestoreDamageHandler(ActorEventData& eventData);
    // The steps every unit's damage intake shares: "DamageBeforeReduction" (which may cancel),
    // the armour (periodic damage ignores it), "DamageAfterReduction" (which may cancel), the
    // hit points lowered to no less than 0 and "DealtDamage" to the battle and the attacker.
    // False when the blow was cancelled and nothing was taken.
    bool TakeReducedDamage(ActorDamageEventData& hit, float& hitPoint);
    // Any track entry of the skeleton finished a run (each loop of a looping one).
    virtual void AnimationCompleteHandler(engine::TrackPlayback& entry);
    // Any track entry passed a cue ("attack_point", ...).
    virtual void AnimationEventHandler(engine::TrackPlayback& entry,
                                       const engine::KeyframeAnimation::Cue& event);
    // Enters a main state and plays its animation: death once, move and idle (stunned or not)
    // looped. Refused for the state the unit is in, and for anything but DEATH and REMOVE once
    // the unit is dead.
    virtual void SetState(STATE nState);
    // Enters an alternate state: ATTACK plays the attack once on the side track; IDLE lets
    // the side track go (at once, or after a running attack).
    virtual void SetAltState(STATE nState);
    virtual void Idle();
    // Death through the state machine; "Death" is raised by a deferred call, never inside,
    // and only for the call that ends the unit's life (not again from DEATH or REMOVE).
    virtual void Die();
    // Where the concrete units resolve an attack; nothing here.
    virtual void AttackLaunch();

protected:
    void Construct() override;
    void Destruct() override;
    // The actor step (depth), then the update of the main state and of the alternate state.
    void Tick() override;

    // Per-state steps; only MOVE does something here (moves the node by the velocity).
    virtual void UpdateConstruct();
    virtual void UpdateIdle();
    virtual void UpdateMove();
    virtual void UpdateAttack();
    virtual void UpdateAbility();
    virtual void UpdateDeath();
    virtual void UpdateRemove();

    // --- Track helpers for the concrete units; all do nothing without a skeleton, and the
    // play calls do nothing for an empty name.
    engine::AnimationTracks* Tracks() const;
    engine::TrackPlayback* PlayAnimation(int track, std::string_view name, bool loop);
    engine::TrackPlayback* QueueAnimation(int track, std::string_view name, bool loop,
                                          float delay = 0.0f);
    // Lets the track's influence go over `mix` seconds, now or after its last entry.
    void EmptyTrack(int track, float mix);
    void QueueEmptyTrack(int track, float mix);

    // Read by every question whether the unit lives.
    StampedRef<UnitAttribute> _attribute;
    engine::Ref<engine::SkeletonAnimator> skeletonAnimator;
    engine::Ref<engine::MeshDrawable> skeletonMesh;
    engine::Ref<engine::SpriteDrawable> sprShadow;
    STATE state = STATE::NONE;
    STATE stateAlt = STATE::NONE;
    engine::Vec3 vectMove;
    std::string animIdle;
    std::string animStunned;
    std::string animDeath;
    std::string animMove;
    std::string animAttack;
    engine::Ref<ActorAbilityBehaviour> castingAbility;
    // 1 while a cast winds up, else 0; set by the concrete units.
    uint8_t castingTransition = 0;
    float timeAbilityTransition = 0.0f;
    engine::Ref<ActorBehaviour> castTargetActor;
    engine::Vec3 castTargetPoint;
    // From the start of an attack animation until the concrete unit sees it complete.
    bool animAttackStarted = false;
    bool isInCrowd = false;
    // Working list for the concrete units' movement checks.
    std::vector<engine::Collider*> listBlocks;
    float totalMovespeedFactor = 1.0f;
    uint8_t isStunned = 0;
    // Counted with the stun-like effects; nothing reads it.
    uint8_t isSilenced = 0;
    uint8_t isDisarmed = 0;
    uint8_t isRooted = 0;

private:
    void SubscribeToSkeleton();
    void OnTrackNotice(const engine::TrackNotice& notice);
    float MoveSpeedFactor() const;
    void ConstructAbilities();
    bool CarriesStun() const;
    void StopCastForCrowdControl();

    engine::Ref<engine::SceneObject> skeletonNode_;
    engine::TrackSubscription skeletonSubscription_;
};

}  // namespace game
