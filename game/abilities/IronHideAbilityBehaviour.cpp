/*
 * Weakens incoming blows by rewriting the damage event while it is still being handled. Acquire
 * puts the handler on the owner and Deacquire takes it off, with hooked_ keeping the two in step.
 */
#include "game/abilities/IronHideAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/core/ActorDamageEventData.h"

namespace game::Enemy02 {

void IronHideAbilityBehaviour::DescribeFields(engine::FieldList<IronHideAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("enhanceThreshold", &IronHideAbilityBehaviour::enhanceThreshold)
        .Add("damageReduction", &IronHideAbilityBehaviour::damageReduction)
        .Add("damageReductionEnhanced", &IronHideAbilityBehaviour::damageReductionEnhanced)
        .Check([](const IronHideAbilityBehaviour& a) {
            // A share above 1 would turn the damage negative and one below 0 would add to it, so
            // both are held to 0..1.
            const bool ok = a.damageReduction >= 0.0f && a.damageReduction <= 1.0f &&
                            a.damageReductionEnhanced >= 0.0f && a.damageReductionEnhanced <= 1.0f;
            return ok ? "" : "damageReduction and damageReductionEnhanced must be within 0..1";
        });
}

ActorBehaviour::Handler IronHideAbilityBehaviour::Hook() {
    // Adding and removing both build their handler here, so they always name the same object and
    // method.
    return ActorBehaviour::Handler::Bind(this, &IronHideAbilityBehaviour::TakeDamageHandler);
}

IronHideAbilityBehaviour::IronHideAbilityBehaviour() {
    RestWhenIdle();
}

void IronHideAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    // Without the flag a second Acquire would add the handler again and the reduction would be
    // taken twice: 100 at 0.5 would fall to 25 instead of 50.
    if (owner != nullptr && !hooked_) {
        owner->AddPriorityEventHandler("DamageBeforeReduction", Hook(), 100);
        hooked_ = true;
    }
}

void IronHideAbilityBehaviour::Deacquire() {
    if (ActorBehaviour* owner = Caster(); owner != nullptr && hooked_) {
        owner->RemovePriorityEventHandler("DamageBeforeReduction", Hook());
    }
    hooked_ = false;
}

void IronHideAbilityBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    auto* hit = dynamic_cast<ActorDamageEventData*>(&eventData);
    const ActorBehaviour* zombie = Caster();
    if (hit == nullptr || zombie == nullptr) {
        return;
    }
    // The threshold itself counts as low health. With shares 0.2 and 0.5 and a threshold of 0.3, a
    // blow of 100 deals 80 at 31 % health and 50 at 30 %.
    const float reduction = zombie->HealthPercent() <= enhanceThreshold ? damageReductionEnhanced
                                                                        : damageReduction;
    hit->SetDamage(hit->Damage() * (1.0f - reduction));
}

}  // namespace game::Enemy02
