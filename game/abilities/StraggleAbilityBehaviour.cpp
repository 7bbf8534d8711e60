/*
 * Holds a target in place and damages it at a fixed interval. CastTarget works out the damage,
 * immobilises the target and starts the countdown; Tick runs the countdown and calls Claw, which
 * shows an effect and dispatches the damage. A nonzero transition marks the channel as running,
 * and Tick stops the cast when either side is gone or dead.
 */
#include "game/abilities/StraggleAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game::Enemy01 {

void StraggleAbilityBehaviour::DescribeFields(engine::FieldList<StraggleAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>()
        .Add("baseDamage", &StraggleAbilityBehaviour::baseDamage)
        .Add("incrementDamage", &StraggleAbilityBehaviour::incrementDamage);
}

// Between casts the zombie's grab has nothing to do but wait for its cooldown.
StraggleAbilityBehaviour::StraggleAbilityBehaviour() {
    RestWhenIdle();
}

void StraggleAbilityBehaviour::CastTarget(ActorBehaviour* target) {
    StartCooldown();
    castTarget = target;
    const auto* unit = dynamic_cast<UnitBehaviour*>(target);
    // A target that is not a UnitBehaviour counts as level 0 and takes baseDamage alone. With
    // baseDamage 10, incrementDamage 2 and level 3, each claw deals 16.
    const float level = unit != nullptr ? static_cast<float>(unit->Level()) : 0.0f;
    damagePerSecond = baseDamage + incrementDamage * level;
    if (target != nullptr) {
        ImmobilizeStatusBehaviour::ApplyOn(target, duration);
    }
    transition = 1;
    // The first claw comes one full interval after the cast, not at once.
    timeTransition = CLAW_INTERVAL;
}

void StraggleAbilityBehaviour::Tick() {
    ActorAbilityBehaviour::Tick();
    if (transition == 0) {
        return;
    }
    ActorBehaviour* zombie = Caster();
    ActorBehaviour* target = castTarget.Get();
    if (zombie == nullptr || target == nullptr || !zombie->IsAlive() || !target->IsAlive()) {
        StopCast();
        return;
    }
    timeTransition -= OwnerWorld()->Time().Delta();
    // With 0.02 left and a frame of 0.05, the countdown reaches -0.03 and the next one starts at
    // 0.97.
    if (timeTransition > 0.0f) {
        return;
    }
    // The overshoot carries into the next second, so the claws of a channel do not depend on
    // the frame rate.
    timeTransition += CLAW_INTERVAL;
    Claw(*zombie, *target);
}

void StraggleAbilityBehaviour::Claw(ActorBehaviour& zombie, ActorBehaviour& target) {
    // The effect is optional: without a pool, or when it yields no effect, the damage below is
    // still dealt.
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        if (SpecialEffectBehaviour* sfx = pool->Take(SpecialEffectPool::PROFILE::CLAW,
                                                     target.Owner()->WorldPosition(), 0)) {
            sfx->MoveTo(&target, EFFECT_POINT, true);
        }
    }
    auto claw = ActorDamageEventData::CreateSkill(&zombie, &target, damagePerSecond);
    target.DispatchEvent("TakeDamage", *claw);
}

}  // namespace game::Enemy01
