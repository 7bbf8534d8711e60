/*
 * Drives a zombie with a heavy melee blow, one of whose swings also plays a ground effect.
 * Construct and MoveToward choose animation names as they are needed, and Attack settles at the
 * start of a swing both its name and slamSfx. AttackLaunch later reads slamSfx to decide on the
 * effect, then deals the damage itself through "TakeDamage" events.
 */
#include "game/zombies/Zombie02Behaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game {

Zombie02Behaviour::Zombie02Behaviour()
    : animsIdle{"idle1"},
      animsAttack{"attack1", "attack4", "attack5"},
      animsWalk{"walk1", "walk2"},
      animsDeath{"dead2"} {}

void Zombie02Behaviour::DescribeFields(engine::FieldList<Zombie02Behaviour>& f) {
    f.Inherit<ZombieBehaviour>()
        .Add("animsIdle", &Zombie02Behaviour::animsIdle)
        .Add("animsAttack", &Zombie02Behaviour::animsAttack)
        .Add("animsWalk", &Zombie02Behaviour::animsWalk)
        .Add("animsDeath", &Zombie02Behaviour::animsDeath);
}

void Zombie02Behaviour::Construct() {
    ZombieBehaviour::Construct();
    animIdle = PickFrom(animsIdle, animIdle);
    animMove = PickFrom(animsWalk, animMove);
    animDeath = PickFrom(animsDeath, animDeath);
    animStunned = animsIdle.empty() ? animIdle : animsIdle.front();
}

void Zombie02Behaviour::Attack() {
    if (stateAlt != STATE::ATTACK) {
        animAttack = PickFrom(animsAttack, animAttack);
        // The crush is known by its name matching the first entry, so a template that replaces the
        // list also decides which swing is the crush.
        slamSfx = !animsAttack.empty() && animAttack == animsAttack.front();
    }
    ZombieBehaviour::Attack();
}

void Zombie02Behaviour::MoveToward(const engine::Vec3& direction) {
    const std::string& next = AltMoveAnim() ? std::string(RUN_ANIMATION) : PickFrom(animsWalk, animMove);
    if (next != animMove) {
        animMove = next;
        ResetState();
    }
    ZombieBehaviour::MoveToward(direction);
}

void Zombie02Behaviour::TakeDamageHandler(ActorEventData& eventData) {
    // The damage is handled before the checks, so a blow that kills causes no flinch. The event
    // must be an ActorDamageEventData, since the cast below does not check it.
    ZombieBehaviour::TakeDamageHandler(eventData);
    const auto& hit = static_cast<const ActorDamageEventData&>(eventData);
    if (!IsAlive() || !hit.DamageType().Include({DamageType::FLAGS::ATTACK}) ||
        ActorBuffBehaviour::ActiveOn<StunStatusBehaviour>(this) == nullptr) {
        return;
    }
    PlayFlinch(FLINCH_ANIMATION);
}

void Zombie02Behaviour::AttackLaunch() {
    const ZombieAttribute* record = ZombieRecord();
    if (record == nullptr) {
        return;
    }
    const float damage = AttackDamage();
    listHits.clear();
    if (slamSfx) {
        if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
            // The effect takes x and z from the fists but its height from the zombie's own
            // position. It comes before the scan, so a crush that hits nobody still shows it.
            const engine::Vec3 fists = LaunchOffset();
            pool->Take(SpecialEffectPool::PROFILE::CRUSH_GROUND,
                       {fists.x, Owner()->WorldPosition().y, fists.z}, 0);
        }
    }
    ActorHelpers::HitScanCollider(listHits, this, BoxMelee(), record->attackTargets);
    // Leaves one entry for each target, so that nobody takes the same blow twice.
    SceneObjectExtensions::KeepFirstOfEach(listHits);
    for (ActorBehaviour* target : listHits) {
        // Each target gets its own event, so the armor ratio set for a hero does not carry over to
        // the next target.
        auto hit = ActorDamageEventData::CreateAttack(this, target, damage);
        if (dynamic_cast<HeroBehaviour*>(target) != nullptr) {
            hit->SetArmorRatio(HERO_ARMOR_RATIO);
        }
        target->DispatchEvent("TakeDamage", *hit);
        if (!record->multiHits) {
            break;
        }
    }
}

}  // namespace game
