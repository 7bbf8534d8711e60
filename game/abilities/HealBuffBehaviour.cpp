/*
 * Heals its carrier in fixed steps. ApplyOn fills in healer, amount and time before Apply runs,
 * and Tick then asks the countdown how many heals are due and lets HealOnce send each one.
 */
#include "game/abilities/HealBuffBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/core/ActorDamageEventData.h"
#include "game/effects/SpecialEffectBehaviour.h"

namespace game {

void HealBuffBehaviour::DescribeFields(engine::FieldList<HealBuffBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("healPerSeconds", &HealBuffBehaviour::healPerSeconds)
        .Add("timeInterval", &HealBuffBehaviour::timeInterval);
}

HealBuffBehaviour* HealBuffBehaviour::ApplyOn(ActorBehaviour* caster, ActorBehaviour* target,
                                              float heal, float duration) {
    if (IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    auto* buff = Acquire<HealBuffBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->owner = caster;
    // The newest amount wins even when it is smaller: a refresh with 5 over a running 20 heals 5
    // from then on.
    buff->healPerSeconds = heal;
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->Apply(reapply);
    return buff;
}

void HealBuffBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    ActorBuffBehaviour::Apply(reapply);
    // A refresh must not restart the interval, or refreshes less than a second apart would put off
    // the next heal for ever.
    if (!reapply) {
        timeInterval = TICK_INTERVAL;
    }
}

void HealBuffBehaviour::Tick() {
    const int due = CountDownPeriodic(timeInterval, TICK_INTERVAL);
    ActorBehaviour* carrier = target.Get();
    // One long frame can make several heals due, and each is sent as its own event.
    for (int i = 0; i < due && carrier != nullptr; ++i) {
        HealOnce(*carrier);
    }
}

void HealBuffBehaviour::HealOnce(ActorBehaviour& carrier) {
    if (SpecialEffectBehaviour* glow =
            TakeEffect(SpecialEffectPool::PROFILE::HEAL_1, "ref_chest", 0)) {
        glow->SetLayer("Foreground");
        glow->SetDynamicDepth(true);
    }
    // The amount is per heal and equals a rate per second only because TICK_INTERVAL is 1; at 0.5,
    // an amount of 10 would give 20 a second.
    const auto heal = ActorDamageEventData::CreateSkill(owner, &carrier, healPerSeconds);
    carrier.DispatchEvent("RestoreDamage", *heal);
}

}  // namespace game
