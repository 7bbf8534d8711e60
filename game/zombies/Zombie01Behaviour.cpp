/*
 * Gives a zombie variety by drawing its animation names from four lists. Construct draws the idle,
 * walk and death names, Idle and Attack draw again later, and MoveToward switches between a walk
 * and the run. Attack and MoveToward settle the name before calling the base class, while Idle
 * sets both states itself.
 */
#include "game/zombies/Zombie01Behaviour.h"

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/core/ActorDamageEventData.h"

namespace game {

Zombie01Behaviour::Zombie01Behaviour()
    : animsIdle{"idle1", "idle2"},
      animsAttack{"attack1", "attack3"},
      animsWalk{"walk1", "walk2", "walk3", "walk4", "walk5"},
      animsDeath{"death1", "death2", "death4"} {}

void Zombie01Behaviour::DescribeFields(engine::FieldList<Zombie01Behaviour>& f) {
    f.Inherit<ZombieBehaviour>()
        .Add("animsIdle", &Zombie01Behaviour::animsIdle)
        .Add("animsAttack", &Zombie01Behaviour::animsAttack)
        .Add("animsWalk", &Zombie01Behaviour::animsWalk)
        .Add("animsDeath", &Zombie01Behaviour::animsDeath);
}

void Zombie01Behaviour::Construct() {
    ZombieBehaviour::Construct();
    animIdle = PickFrom(animsIdle, animIdle);
    animMove = PickFrom(animsWalk, animMove);
    animDeath = PickFrom(animsDeath, animDeath);
    animStunned = animsIdle.empty() ? animIdle : animsIdle.front();
}

void Zombie01Behaviour::DispatchReady() {
    if (OwnerWorld()->Rng().Range(0, 2) == 1) {
        engine::SkeletonAnimator* animator = skeletonAnimator.Get();
        engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr;
        if (pose != nullptr && pose->UseSkin(SECOND_SKIN)) {
            // The slots are reset for the new skin first, then the tracks are applied again so
            // that the current animation shows on the reset slots.
            pose->ResetSlots();
            if (engine::AnimationTracks* tracks = Tracks()) {
                tracks->Apply();
            }
        }
    }
    ZombieBehaviour::DispatchReady();
}

void Zombie01Behaviour::Idle() {
    animIdle = PickFrom(animsIdle, animIdle);
    SetState(STATE::IDLE);
    SetAltState(STATE::IDLE);
}

void Zombie01Behaviour::Attack() {
    if (stateAlt != STATE::ATTACK) {
        animAttack = PickFrom(animsAttack, animAttack);
    }
    ZombieBehaviour::Attack();
}

void Zombie01Behaviour::MoveToward(const engine::Vec3& direction) {
    // Both branches end in a temporary string, which the reference keeps alive to the end of the
    // method. During an attack order the name stays "run", so the repeated calls of a chase reset
    // the state at most once.
    const std::string& next = AltMoveAnim() ? std::string(RUN_ANIMATION) : PickFrom(animsWalk, animMove);
    if (next != animMove) {
        animMove = next;
        ResetState();
    }
    ZombieBehaviour::MoveToward(direction);
}

void Zombie01Behaviour::TakeDamageHandler(ActorEventData& eventData) {
    // The base handler goes first, so that IsAlive below already counts this blow and a killed
    // zombie does not flinch.
    ZombieBehaviour::TakeDamageHandler(eventData);
    const auto& hit = static_cast<const ActorDamageEventData&>(eventData);
    if (!IsAlive() || !hit.DamageType().Include({DamageType::FLAGS::ATTACK}) ||
        ActorBuffBehaviour::ActiveOn<StunStatusBehaviour>(this) == nullptr) {
        return;
    }
    PlayFlinch(hit.DamageType().IsCritical() ? "critical" : "hit");
}

}  // namespace game
