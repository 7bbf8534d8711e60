/*
 * Turns the owner's kills into stacks that raise the attack and armour percentages. Acquire hooks
 * "Kill" and puts back the bonuses of stacks already held, KillHandler adds stacks up to the
 * maximum, and Deacquire unhooks and takes the bonuses off. All of them change the record through
 * ShiftBonuses, so the bonuses on it follow currentStack.
 */
#include "game/abilities/VeteranFighterAbilityBehaviour.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorTargetEventData.h"

namespace game::HeroBrak {

namespace {

constexpr int32_t MODIFIER_PRIORITY = 100;

// Stacks a kill is worth: a zombie bigger than small counts double.
int StacksFor(const ActorBehaviour* victim) {
    // No victim, or one without a ZombieAttribute, is still worth one stack.
    const auto* zombie = victim != nullptr ? victim->GetAttribute<ZombieAttribute>() : nullptr;
    return zombie != nullptr && zombie->zombieSize != GameConstants::ZOMBIE_SIZE::SMALL ? 2 : 1;
}

}  // namespace

void VeteranFighterAbilityBehaviour::DescribeFields(
    engine::FieldList<VeteranFighterAbilityBehaviour>& f) {
    using V = VeteranFighterAbilityBehaviour;
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("bonusAttack", &V::bonusAttack)
        .Add("bonusArmor", &V::bonusArmor)
        .Add("maximumStacks", &V::maximumStacks);
}

ActorBehaviour::Handler VeteranFighterAbilityBehaviour::Hook() {
    return ActorBehaviour::Handler::Bind(this, &VeteranFighterAbilityBehaviour::KillHandler);
}

void VeteranFighterAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = caster.Get();
    // A second pass while hooked would register the handler again and add the kept bonuses twice.
    if (hooked_ || owner == nullptr) {
        return;
    }
    // Needed before ShiftBonuses below, which does nothing without the record.
    attr = owner->GetAttribute<UnitAttribute>();
    owner->AddPriorityEventHandler("Kill", Hook(), MODIFIER_PRIORITY);
    hooked_ = true;
    if (currentStack > 0) {
        ShiftBonuses(currentStack);
    }
}

void VeteranFighterAbilityBehaviour::Deacquire() {
    if (!hooked_) {
        return;
    }
    ActorBehaviour* owner = caster.Get();
    if (owner != nullptr) {
        owner->RemovePriorityEventHandler("Kill", Hook());
    }
    hooked_ = false;
    // Subtracts using the present bonusAttack and bonusArmor, so these must not change while
    // stacks are applied, or a remainder stays on the record.
    ShiftBonuses(-static_cast<int>(currentStack));
    // A living owner keeps the count, which the next Acquire applies again.
    if (owner == nullptr || !owner->IsAlive()) {
        currentStack = 0;
    }
}

void VeteranFighterAbilityBehaviour::KillHandler(ActorEventData& evt) {
    const auto* kill = dynamic_cast<const ActorTargetEventData*>(&evt);
    if (kill == nullptr || currentStack >= maximumStacks) {
        return;
    }
    // The gain is cut to the room left: at 9 of 10 stacks, a kill worth two adds one.
    const int gain = std::min(StacksFor(kill->Target()), maximumStacks - currentStack);
    if (gain <= 0) {
        return;
    }
    ShiftBonuses(gain);
    currentStack = static_cast<uint8_t>(currentStack + gain);
}

void VeteranFighterAbilityBehaviour::ShiftBonuses(int stacks) {
    UnitAttribute* record = attr.Get();
    if (record == nullptr || stacks == 0) {
        return;
    }
    // With bonusAttack 0.02, two stacks add 0.04; a negative count takes the same amount off.
    record->dataAttack.bonusPercent += bonusAttack * static_cast<float>(stacks);
    record->dataArmor.bonusPercent += bonusArmor * static_cast<float>(stacks);
    record->Calculate(true);
}

}  // namespace game::HeroBrak
