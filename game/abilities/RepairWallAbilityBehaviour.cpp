/*
 * Turns one cast into a series of heals timed by the caster's animation. Construct subscribes to
 * the skeleton's cues, CastTarget records the target and the amount per cue, and each SKILL_POINT
 * cue that arrives while transition is HAMMERING sends one heal. Tick stops the cast once the
 * target is gone or dead, and Destruct drops the subscription.
 */
#include "game/abilities/RepairWallAbilityBehaviour.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/AnimationCues.h"

namespace game {

void RepairWallAbilityBehaviour::DescribeFields(engine::FieldList<RepairWallAbilityBehaviour>& f) {
    using R = RepairWallAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>().Add("repairAmount", &R::repairAmount).Check([](const R& r) {
        return r.repairAmount >= 0.0f ? "" : "repairAmount must not be negative";
    });
}

void RepairWallAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    auto* unit = dynamic_cast<UnitBehaviour*>(owner);
    engine::SkeletonAnimator* animator = unit != nullptr ? unit->SkeletonAnimator() : nullptr;
    if (animator == nullptr) {
        // Without an animator the ability stays constructed but unsubscribed, so no cue reaches
        // the handler from here.
        engine::Log::Error("Repair needs a unit with a skeleton as its caster", OwnerPath());
        return;
    }
    cues_ = animator->Subscribe([this](const engine::TrackNotice& notice) {
        // The handler takes entry and cue by reference, so both pointers must be set before they
        // are dereferenced.
        if (notice.kind == engine::TrackNotice::Kind::CUE && notice.entry != nullptr &&
            notice.cue != nullptr) {
            AnimationEventHandler(*notice.entry, *notice.cue);
        }
    });
}

void RepairWallAbilityBehaviour::CastTarget(ActorBehaviour* target) {
    const auto* record = target != nullptr ? target->GetAttribute<UnitAttribute>() : nullptr;
    // A target without a UnitAttribute ends the cast here, before the cooldown starts.
    if (record == nullptr) {
        return;
    }
    StartCooldown();
    transition = HAMMERING;
    castTarget = target;
    // With a maximum of 400 and repairAmount 0.5, each cue restores 400 * 0.5 * 0.25 = 50. The
    // amount is fixed for the whole cast, even if the maximum changes meanwhile.
    repairPerTick = record->dataHitpoint.maxValue * repairAmount * SHARE_PER_CUE;
}

void RepairWallAbilityBehaviour::AnimationEventHandler(
    engine::TrackPlayback&, const engine::KeyframeAnimation::Cue& event) {
    ActorBehaviour* wall = castTarget.Get();
    if (event.name != AnimationCues::SKILL_POINT || transition != HAMMERING || wall == nullptr) {
        return;
    }
    PlaySound(soundFx.Get());
    const auto mend = ActorDamageEventData::CreateAttack(caster, wall, repairPerTick);
    wall->DispatchEvent("RestoreDamage", *mend);
}

void RepairWallAbilityBehaviour::Tick() {
    ActorAbilityBehaviour::Tick();
    const ActorBehaviour* wall = castTarget.Get();
    if (transition != 0 && (wall == nullptr || !wall->IsAlive())) {
        StopCast();
    }
}

void RepairWallAbilityBehaviour::Destruct() {
    // The callback captures this, so it is released before the base is torn down.
    cues_.Reset();
    ActorAbilityBehaviour::Destruct();
}

}  // namespace game
