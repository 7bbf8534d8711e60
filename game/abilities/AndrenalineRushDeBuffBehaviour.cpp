/*
 * Lowers attack and movement speed through percentage bonuses, negative ones for a penalty, while
 * the buff is active. ApplyOn stores the requested values and Apply moves them to the target's
 * record; DeApply reverses that before the base announces the end. The added amounts are
 * remembered apart from the requested ones, since a refresh overwrites the latter first.
 */
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/actor/UnitAttribute.h"

namespace game {

void AndrenalineRushDeBuffBehaviour::DescribeFields(
    engine::FieldList<AndrenalineRushDeBuffBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("bonusAtk", &AndrenalineRushDeBuffBehaviour::bonusAtk)
        .Add("bonusSpeed", &AndrenalineRushDeBuffBehaviour::bonusSpeed);
}

AndrenalineRushDeBuffBehaviour* AndrenalineRushDeBuffBehaviour::ApplyOn(ActorBehaviour* target,
                                                                        float duration,
                                                                        float bonusAtk,
                                                                        float bonusSpeed) {
    bool reapply = false;
    auto* buff = Acquire<AndrenalineRushDeBuffBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->bonusAtk = bonusAtk;
    buff->bonusSpeed = bonusSpeed;
    // A refresh never shortens the effect: with 4 s left, a new 3 s keeps 4 and a new 6 s gives 6.
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->Apply(reapply);
    return buff;
}

// A refresh with the bonuses already on the record changes nothing on it; one with other
// bonuses swaps them, so the end takes off exactly what is on.
void AndrenalineRushDeBuffBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    // Looked up once and kept, so the bonuses come off the record they went on; a lookup that
    // found nothing is tried again on a refresh.
    if (!attr) {
        attr = target.Get() != nullptr ? target->GetAttribute<UnitAttribute>() : nullptr;
    }
    ActorBuffBehaviour::Apply(reapply);
    if (!reapply || bonusAtk != addedAtk_ || bonusSpeed != addedSpeed_) {
        SetBonuses(bonusAtk, bonusSpeed);
    }
    // The effect loops until ClearEffect, so a refresh leaves it running instead of restarting it.
    if (!reapply) {
        ShowEffect(SpecialEffectPool::PROFILE::BUFF_DOWN, "ref_chest");
    }
}

void AndrenalineRushDeBuffBehaviour::DeApply() {
    if (RefusesDeApply()) {
        return;
    }
    ClearEffect();
    SetBonuses(0.0f, 0.0f);
    ActorBuffBehaviour::DeApply();
}

void AndrenalineRushDeBuffBehaviour::SetBonuses(float attack, float speed) {
    UnitAttribute* record = attr.Get();
    if (record == nullptr) {
        return;
    }
    ShiftPercentBonus(record->dataAttack, addedAtk_, attack);
    // With -0.2 on the record, a shift to 0 subtracts -0.2 and so gives the speed back.
    ShiftPercentBonus(record->dataMovementSpeed, addedSpeed_, speed);
    record->Calculate(true);
}

}  // namespace game
