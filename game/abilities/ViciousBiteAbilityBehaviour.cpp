/*
 * Delivers one bite per cast, timed by the caster's animation. Construct subscribes to the
 * skeleton's cues, and CastTarget arms the bite by setting transition to 1 and recording the
 * target. The next ATTACK_POINT cue disarms it, shows the claws, deals the damage and starts the
 * bleeding. Destruct drops the subscription.
 */
#include "game/abilities/ViciousBiteAbilityBehaviour.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/AnimationCues.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game::Enemy01 {

ViciousBiteAbilityBehaviour::ViciousBiteAbilityBehaviour() { RestWhenIdle(); }

void ViciousBiteAbilityBehaviour::DescribeFields(
    engine::FieldList<ViciousBiteAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>()
        .Add("biteDamage", &ViciousBiteAbilityBehaviour::biteDamage)
        .Check([](const ViciousBiteAbilityBehaviour& a) {
            // Equal bounds are accepted; only a reversed range is reported.
            return a.biteDamage.min <= a.biteDamage.max ? ""
                                                        : "biteDamage.min must not be above max";
        });
}

void ViciousBiteAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    auto* unit = dynamic_cast<UnitBehaviour*>(owner);
    if (unit == nullptr) {
        engine::Log::Error("The vicious bite needs a unit to cast it", OwnerPath());
        return;
    }
    // A unit without an animator gets no subscription and, unlike a caster that is no unit, no log
    // entry.
    if (engine::SkeletonAnimator* animator = unit->SkeletonAnimator()) {
        subscription_ = animator->Subscribe([this](const engine::TrackNotice& notice) {
            // Both pointers are dereferenced for the handler, so a notice lacking either is
            // dropped.
            if (notice.kind == engine::TrackNotice::Kind::CUE && notice.entry != nullptr &&
                notice.cue != nullptr) {
                AnimationEventHandler(*notice.entry, *notice.cue);
            }
        });
    }
}

void ViciousBiteAbilityBehaviour::Destruct() {
    // The callback captures this, so it is released before the base is torn down.
    subscription_.Reset();
    ActorAbilityBehaviour::Destruct();
}

void ViciousBiteAbilityBehaviour::CastTarget(ActorBehaviour* target) {
    StartCooldown();
    // Casting again before the cue arrives only replaces the target; the one cue still gives one
    // bite.
    transition = 1;
    castTarget = target;
}

void ViciousBiteAbilityBehaviour::AnimationEventHandler(engine::TrackPlayback&,
                                                        const engine::KeyframeAnimation::Cue& event) {
    // The cue's name alone does not show that a bite is pending; transition does.
    if (event.name != AnimationCues::ATTACK_POINT || transition != 1) {
        return;
    }
    // Disarmed before the damage goes out, so a further cue cannot bite again without a new cast.
    transition = 0;
    ActorBehaviour* zombie = Caster();
    ActorBehaviour* target = castTarget.Get();
    // The claws need only the caster, so they show even when the target has gone.
    ShowClaws();
    if (zombie == nullptr || target == nullptr) {
        return;
    }
    auto bite = ActorDamageEventData::CreateSkill(zombie, target, biteDamage.Random());
    target->DispatchEvent("TakeDamage", *bite);
    // Asked after the dispatch, because the bite itself may have killed the target.
    if (target->IsAlive()) {
        BleedStatusBehaviour::ApplyOn(zombie, target, duration);
    }
}

void ViciousBiteAbilityBehaviour::ShowClaws() {
    SpecialEffectPool* pool = SpecialEffectPool::Instance();
    ActorBehaviour* zombie = Caster();
    if (pool == nullptr || zombie == nullptr) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        SpecialEffectBehaviour* sfx =
            pool->Take(SpecialEffectPool::PROFILE::CLAW, zombie->Owner()->WorldPosition(), 0);
        // A missing effect skips that mark alone. The flip depends on the index, so the second
        // mark is mirrored even if the first was not available.
        if (sfx == nullptr) {
            continue;
        }
        sfx->MoveTo(zombie, EFFECT_POINT, true);
        if (i == 1) {
            sfx->Flip();
        }
    }
}

}  // namespace game::Enemy01
