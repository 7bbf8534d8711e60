/*
 * Turns damage dealt by the zombie into healing for itself. While the passive is held, a handler
 * on the zombie's "DealtDamage" checks the kind of hit and sends a "RestoreDamage" event back to
 * the zombie.
 */
#include "game/abilities/LifeDrainAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/core/ActorDamageEventData.h"

namespace game::Enemy02 {

void LifeDrainAbilityBehaviour::DescribeFields(engine::FieldList<LifeDrainAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>().Add("healAmount",
                                                  &LifeDrainAbilityBehaviour::healAmount);
}

ActorBehaviour::Handler LifeDrainAbilityBehaviour::Hook() {
    return ActorBehaviour::Handler::Bind(this, &LifeDrainAbilityBehaviour::DealDamageHandler);
}

LifeDrainAbilityBehaviour::LifeDrainAbilityBehaviour() {
    RestWhenIdle();
}

void LifeDrainAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    // Without the flag a second Acquire would add the handler again and heal twice for one hit.
    if (owner != nullptr && !hooked_) {
        owner->AddPriorityEventHandler("DealtDamage", Hook(), 100);
        hooked_ = true;
    }
}

void LifeDrainAbilityBehaviour::Deacquire() {
    if (ActorBehaviour* owner = Caster(); owner != nullptr && hooked_) {
        owner->RemovePriorityEventHandler("DealtDamage", Hook());
    }
    // Cleared even when there is no caster, so that a later Acquire can hook again.
    hooked_ = false;
}

void LifeDrainAbilityBehaviour::DealDamageHandler(ActorEventData& eventData) {
    auto* hit = dynamic_cast<ActorDamageEventData*>(&eventData);
    ActorBehaviour* zombie = Caster();
    if (hit == nullptr || zombie == nullptr ||
        !hit->DamageType().Include({DamageType::FLAGS::ATTACK, DamageType::FLAGS::BASIC})) {
        return;
    }
    // The zombie is both source and target: 40 damage at a healAmount of 0.25 restores 10.
    auto heal = ActorDamageEventData::CreateAttack(zombie, zombie, hit->Damage() * healAmount);
    zombie->DispatchEvent("RestoreDamage", *heal);
}

}  // namespace game::Enemy02
