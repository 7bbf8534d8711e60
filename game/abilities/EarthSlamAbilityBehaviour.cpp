/*
 * Deals one area blow around the caster at the moment of the cast. Construct sets which targets
 * count and makes room for the hit list; Cast then scans a box at the hero's position, sends each
 * actor found a damage event and stuns those still alive. Nothing is carried over to later frames,
 * and listHits is only scratch space for one cast.
 */
#include "game/abilities/EarthSlamAbilityBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/effects/SpecialEffectPool.h"

namespace game::HeroBrak {

void EarthSlamAbilityBehaviour::DescribeFields(engine::FieldList<EarthSlamAbilityBehaviour>& f) {
    using E = EarthSlamAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>()
        .Add("explosionDamage", &E::explosionDamage)
        .Add("damagePerLevel", &E::damagePerLevel)
        .Check([](const E& e) {
            const bool negative = e.explosionDamage < 0.0f || e.damagePerLevel < 0.0f;
            return negative ? "explosionDamage and damagePerLevel must not be negative" : "";
        });
}

void EarthSlamAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    listHits.clear();
    // Room is made once here, so a scan with up to RESULT_CAPACITY hits need not grow the list in
    // the middle of a fight.
    listHits.reserve(ActorHelpers::RESULT_CAPACITY);
    allowedTargets = TargetCategory{TargetCategory::FLAGS::GROUND, TargetCategory::FLAGS::ENEMY,
                                    TargetCategory::FLAGS::ALIVE};
}

void EarthSlamAbilityBehaviour::Cast() {
    StartCooldown();
    PlaySound(soundFx.Get());
    auto* hero = dynamic_cast<UnitBehaviour*>(caster.Get());
    if (hero == nullptr) {
        engine::Log::Error("The earth slam needs a unit as its caster", OwnerPath());
        return;
    }
    const engine::Vec3 at = hero->Owner()->WorldPosition();
    // The cracks show where the blow lands; the rules need no more of it.
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        pool->Take(SpecialEffectPool::PROFILE::CRUSH_GROUND, at, 0);
    }
    // With explosionDamage 100 and damagePerLevel 20, a level 3 hero deals 100 + 20 x 3 = 160.
    // Every target is sent this same figure.
    const float damage = explosionDamage + damagePerLevel * static_cast<float>(hero->Level());
    listHits.clear();
    ActorHelpers::HitScanBox(listHits, hero, at, {areaOfEffect, areaOfEffect * 0.5f},
                             allowedTargets);
    for (ActorBehaviour* actor : listHits) {
        const auto blow = ActorDamageEventData::CreateSkillArea(hero, actor, damage);
        actor->DispatchEvent("TakeDamage", *blow);
        // Asked after the damage event, because that blow may have killed the actor; the dead get
        // no stun.
        if (actor->IsAlive()) {
            StunStatusBehaviour::ApplyOn(actor, STUN_LEVEL, duration);
        }
    }
}

}  // namespace game::HeroBrak
