/*
 * Heals the hero a moment after the item is used. Cast takes the charge, shows the syringe and
 * starts timeTransition; Tick runs that down and calls Heal, which gives an instant share of
 * maximum health and then, if there is a duration, hands the rest to HealBuffBehaviour. A
 * transition other than 0 means an injection is running.
 */
#include "game/abilities/ItemHealAbilityBehaviour.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/actor/HeroAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game {

void ItemHealAbilityBehaviour::DescribeFields(engine::FieldList<ItemHealAbilityBehaviour>& f) {
    using H = ItemHealAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>()
        .Add("healBase", &H::healBase)
        .Add("healIncrement", &H::healIncrement)
        .Add("healOTBase", &H::healOTBase)
        .Add("healOTIncrement", &H::healOTIncrement)
        .Check([](const H& h) {
            const bool none = h.healBase < 0.0f || h.healIncrement < 0.0f || h.healOTBase < 0.0f ||
                              h.healOTIncrement < 0.0f;
            return none ? "heal shares must not be negative" : "";
        });
}

void ItemHealAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    hero = dynamic_cast<HeroBehaviour*>(owner);
    heroAtr = hero.Get() != nullptr ? hero.Get()->HeroRecord() : nullptr;
    if (heroAtr.Get() == nullptr) {
        engine::Log::Error("The heal item needs the hero with his record as its caster",
                           OwnerPath());
    }
    // Filled even when the record is missing; Tick then drops each injection before it heals.
    currentCharges = maximumCharges;
}

void ItemHealAbilityBehaviour::Cast() {
    if (!CanBeUsed()) {
        return;
    }
    StartCooldown();
    transition = INJECTING;
    timeTransition = INJECT_TIME;
    if (maximumCharges > 0) {
        --currentCharges;
    }
    ShowSyringe(true);
}

// Left empty on purpose of the timer: the injection runs on in Tick, so the end of the cast
// neither hides the syringe nor stops the heal.
void ItemHealAbilityBehaviour::FinishCast() {}

void ItemHealAbilityBehaviour::StopCast() {
    if (transition != 0) {
        ShowSyringe(false);
    }
    ActorAbilityBehaviour::StopCast();
}

void ItemHealAbilityBehaviour::Tick() {
    ActorAbilityBehaviour::Tick();
    if (transition == 0) {
        return;
    }
    HeroBehaviour* target = hero.Get();
    HeroAttribute* record = heroAtr.Get();
    // A hero who dies during the injection gets no heal, and the charge taken in Cast is not given
    // back here.
    if (target == nullptr || record == nullptr || !target->IsAlive()) {
        transition = 0;
        ShowSyringe(false);
        return;
    }
    timeTransition -= OwnerWorld()->Time().Delta();
    if (timeTransition <= 0.0f) {
        // Cleared before the heal, so one cast heals once and the next Tick returns early.
        transition = 0;
        Heal(*target, *record);
    }
}

void ItemHealAbilityBehaviour::Heal(HeroBehaviour& target, HeroAttribute& record) {
    PlaySound(soundFx.Get());
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        if (SpecialEffectBehaviour* glow = pool->Take(SpecialEffectPool::PROFILE::HEAL_2,
                                                      target.Owner()->WorldPosition(), 0)) {
            glow->Follow(&target, "ref_chest");
            glow->SetLayer("Foreground");
            glow->SetDynamicDepth(true);
        }
    }
    const float level = static_cast<float>(target.Level());
    const float maximum = record.dataHitpoint.maxValue;
    // The shares are fractions of maximum health. With healBase 0.2, healIncrement 0.02, level 5
    // and a maximum of 500, the heal is (0.2 + 0.1) x 500 = 150.
    const auto instant = ActorDamageEventData::CreateSkill(
        &target, &target, (healBase + healIncrement * level) * maximum);
    target.DispatchEvent("RestoreDamage", *instant);
    ShowSyringe(false);
    // A heal over time without a duration would divide by zero: the instant heal is all.
    if (duration > 0.0f) {
        const float total = (healOTBase + healOTIncrement * level) * maximum;
        // The buff wants an amount per second, so the total is spread over the duration: 75 over 5
        // seconds is 15 a second. Using the item again while the buff runs refreshes it.
        HealBuffBehaviour::ApplyOn(&target, &target, total / duration, duration);
    }
}

void ItemHealAbilityBehaviour::ShowSyringe(bool shown) const {
    const HeroBehaviour* target = hero.Get();
    engine::SkeletonAnimator* animator = target != nullptr ? target->SkeletonAnimator() : nullptr;
    // Does nothing when the hero, his animator or its pose is missing, so callers need not check
    // first.
    if (engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr) {
        pose->ShowAttachment(SLOT, shown ? ATTACHMENT : "");
    }
}

}  // namespace game
