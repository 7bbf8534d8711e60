/*
 * Raises attack and armour on the target's record for as long as the buff is active. ApplyOn finds
 * or creates the buff, fills in its values and calls Apply, which puts the bonuses on; DeApply
 * takes them off. Both go through SetBonuses, which keeps the amounts now on the record in
 * addedAtk_ and addedDef_.
 */
#include "game/abilities/AndrenalineRushBuffBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/actor/UnitAttribute.h"

namespace game {

void AndrenalineRushBuffBehaviour::DescribeFields(
    engine::FieldList<AndrenalineRushBuffBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("bonusAtk", &AndrenalineRushBuffBehaviour::bonusAtk)
        .Add("bonusDef", &AndrenalineRushBuffBehaviour::bonusDef);
}

AndrenalineRushBuffBehaviour* AndrenalineRushBuffBehaviour::ApplyOn(ActorBehaviour* target,
                                                                    float duration, float bonusAtk,
                                                                    float bonusDef) {
    bool reapply = false;
    auto* buff = Acquire<AndrenalineRushBuffBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    // Apply reads these fields, so they are set first. A new buff's "StatusApply" has already gone
    // out by now, before they were filled in.
    buff->bonusAtk = bonusAtk;
    buff->bonusDef = bonusDef;
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->Apply(reapply);
    return buff;
}

// A refresh with the bonuses already on the record changes nothing on it; one with other
// bonuses swaps them, so the end takes off exactly what is on.
void AndrenalineRushBuffBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    if (!attr) {
        attr = target.Get() != nullptr ? target->GetAttribute<UnitAttribute>() : nullptr;
    }
    ActorBuffBehaviour::Apply(reapply);
    // Going from 0.3 to 0.5 takes 0.3 off and puts 0.5 on, so bonuses never add up across
    // refreshes.
    if (!reapply || bonusAtk != addedAtk_ || bonusDef != addedDef_) {
        SetBonuses(bonusAtk, bonusDef);
    }
    if (!reapply) {
        ShowEffect(SpecialEffectPool::PROFILE::BRAK_AURA, "ref_chest");
    }
}

void AndrenalineRushBuffBehaviour::DeApply() {
    if (RefusesDeApply()) {
        return;
    }
    ClearEffect();
    // Done before the base call, whose "StatusDeapply" and expiry listeners then find the bonuses
    // already gone.
    SetBonuses(0.0f, 0.0f);
    ActorBuffBehaviour::DeApply();
}

void AndrenalineRushBuffBehaviour::SetBonuses(float attack, float armor) {
    UnitAttribute* record = attr.Get();
    if (record == nullptr) {
        return;
    }
    ShiftPercentBonus(record->dataAttack, addedAtk_, attack);
    ShiftPercentBonus(record->dataArmor, addedDef_, armor);
    record->Calculate(true);
}

}  // namespace game
