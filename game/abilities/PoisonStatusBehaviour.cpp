/*
 * Poisons a unit with periodic hits scaled to its maximum health. ApplyOn gets a new or running
 * buff, sets its duration and source, and calls Apply, which works out the hit and, the first
 * time, starts the interval and the effect. Tick then sends the hits that fall due.
 */
#include "game/abilities/PoisonStatusBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/ActorDamageEventData.h"

namespace game {

void PoisonStatusBehaviour::DescribeFields(engine::FieldList<PoisonStatusBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("damagePerSeconds", &PoisonStatusBehaviour::damagePerSeconds)
        .Add("timeInterval", &PoisonStatusBehaviour::timeInterval);
}

PoisonStatusBehaviour* PoisonStatusBehaviour::ApplyOn(ActorBehaviour* caster,
                                                      ActorBehaviour* target, float duration) {
    if (IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    auto* buff = Acquire<PoisonStatusBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    // A running poison goes through Prolonged, so a shorter new one does not cut it down.
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->owner = caster;
    buff->Apply(reapply);
    return buff;
}

void PoisonStatusBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    ActorBuffBehaviour::Apply(reapply);
    const ActorBehaviour* carrier = target.Get();
    const auto* record = carrier != nullptr ? carrier->GetAttribute<UnitAttribute>() : nullptr;
    // Worked out on a refresh too, so a changed maximum counts: 200 health gives hits of 10.
    // Without a unit's attributes the hits are 0.
    damagePerSeconds =
        record != nullptr ? HEALTH_SHARE_PER_TICK * record->dataHitpoint.maxValue : 0.0f;
    // Restarting the interval here would let refreshes quicker than one a second put off the next
    // hit again and again.
    if (reapply) {
        return;
    }
    timeInterval = TICK_INTERVAL;
    ShowEffect(SpecialEffectPool::PROFILE::TOXIC, "ref_chest");
}

void PoisonStatusBehaviour::DeApply() {
    // A refused end must leave the effect showing, since the poison goes on.
    if (RefusesDeApply()) {
        return;
    }
    ActorBuffBehaviour::DeApply();
    ClearEffect();
}

void PoisonStatusBehaviour::Tick() {
    const int due = CountDownPeriodic(timeInterval, TICK_INTERVAL);
    ActorBehaviour* carrier = target.Get();
    // A long frame can make several hits due; each is sent as an event of its own, two hits of 10
    // and not one of 20.
    for (int i = 0; i < due && carrier != nullptr; ++i) {
        const auto hit =
            ActorDamageEventData::CreateSkillPeriodic(owner, carrier, damagePerSeconds);
        carrier->DispatchEvent("TakeDamage", *hit);
    }
}

}  // namespace game
