/*
 * Gives the owner a chance to weaken melee hits. Acquire hooks the handler to the owner's
 * "DamageBeforeReduction" event and Deacquire takes it off, with hooked_ keeping it to one
 * registration. Each melee hit then rolls against chanceToBlock and, on success, has its damage
 * scaled in the event record itself.
 */
#include "game/abilities/RottenFleshAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/actor/ActorHelpers.h"
#include "game/core/ActorDamageEventData.h"

namespace game::Enemy01 {

RottenFleshAbilityBehaviour::RottenFleshAbilityBehaviour() { RestWhenIdle(); }

void RottenFleshAbilityBehaviour::DescribeFields(engine::FieldList<RottenFleshAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("chanceToBlock", &RottenFleshAbilityBehaviour::chanceToBlock)
        .Add("damageReduction", &RottenFleshAbilityBehaviour::damageReduction)
        .Check([](const RottenFleshAbilityBehaviour& a) {
            return a.damageReduction >= 0.0f && a.damageReduction <= 1.0f
                       ? ""
                       : "damageReduction must be within 0..1";
        });
}

// Adding and removing both build their handler here, so the two describe the same object and
// method.
ActorBehaviour::Handler RottenFleshAbilityBehaviour::Hook() {
    return ActorBehaviour::Handler::Bind(this, &RottenFleshAbilityBehaviour::TakeDamageHandler);
}

void RottenFleshAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    if (owner != nullptr && !hooked_) {
        owner->AddPriorityEventHandler("DamageBeforeReduction", Hook(), 100);
        hooked_ = true;
    }
}

void RottenFleshAbilityBehaviour::Deacquire() {
    if (ActorBehaviour* owner = Caster(); owner != nullptr && hooked_) {
        owner->RemovePriorityEventHandler("DamageBeforeReduction", Hook());
    }
    // Cleared even when the caster is already gone, so a later Acquire can hook again.
    hooked_ = false;
}

void RottenFleshAbilityBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    auto* hit = dynamic_cast<ActorDamageEventData*>(&eventData);
    if (hit == nullptr || !hit->DamageType().Include({DamageType::FLAGS::MELEE})) {
        return;
    }
    if (ActorHelpers::NextRandomNumber() <= chanceToBlock) {
        // With damageReduction 0.4 a hit of 50 becomes 30; at 1 nothing of it is left.
        hit->SetDamage(hit->Damage() * (1.0f - damageReduction));
    }
}

}  // namespace game::Enemy01
