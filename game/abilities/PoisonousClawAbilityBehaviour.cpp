/*
 * Gives the zombie's strikes a chance to poison. Acquire hooks a handler on its "AttackHit"; the
 * handler checks the struck actor, draws a random number and passes the ability's duration to the
 * poison status, which does the damage from then on.
 */
#include "game/abilities/PoisonousClawAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/core/ActorAttackEventData.h"

namespace game::Enemy01 {

PoisonousClawAbilityBehaviour::PoisonousClawAbilityBehaviour() { RestWhenIdle(); }

const TargetCategory PoisonousClawAbilityBehaviour::TARGET_ALLOWED{TargetCategory::FLAGS::GROUND,
                                                                   TargetCategory::FLAGS::ALIVE};

void PoisonousClawAbilityBehaviour::DescribeFields(
    engine::FieldList<PoisonousClawAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>().Add(
        "chanceToPoison", &PoisonousClawAbilityBehaviour::chanceToPoison);
}

ActorBehaviour::Handler PoisonousClawAbilityBehaviour::Hook() {
    return ActorBehaviour::Handler::Bind(this, &PoisonousClawAbilityBehaviour::MeleeAttackHandler);
}

void PoisonousClawAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    // One handler at most: a second one would give each strike a second draw.
    if (owner != nullptr && !hooked_) {
        owner->AddPriorityEventHandler("AttackHit", Hook(), 100);
        hooked_ = true;
    }
}

void PoisonousClawAbilityBehaviour::Deacquire() {
    if (ActorBehaviour* owner = Caster(); owner != nullptr && hooked_) {
        owner->RemovePriorityEventHandler("AttackHit", Hook());
    }
    // Reset with or without a caster, so the ability can be acquired again.
    hooked_ = false;
}

void PoisonousClawAbilityBehaviour::MeleeAttackHandler(ActorEventData& eventData) {
    auto* attack = dynamic_cast<ActorAttackEventData*>(&eventData);
    ActorBehaviour* zombie = Caster();
    ActorBehaviour* struck = attack != nullptr ? attack->Target() : nullptr;
    // An event of another type leaves `struck` null as well, so this one test covers it. Targets
    // turned away here use up no random number.
    if (struck == nullptr || !TARGET_ALLOWED.Check(zombie, struck)) {
        return;
    }
    // The bound is included: with a chance of 30 a draw of 30 poisons and 31 does not.
    if (ActorHelpers::NextRandomNumber() <= chanceToPoison) {
        // The result is not needed: a null one only means that no poison took hold.
        PoisonStatusBehaviour::ApplyOn(zombie, struck, duration);
    }
}

}  // namespace game::Enemy01
