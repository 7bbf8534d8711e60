/*
 * Ties a passive ability to three events of its caster and turns them into calls of the virtual
 * Acquire and Deacquire, which concrete passives override. Two flags carry the state: registered
 * records that the base hooks were installed, deathHooked_ whether the "Death" one is still in
 * place. Construct acquires at once; after a death, Renew has to run before the next death can be
 * heard.
 */
#include "game/abilities/ActorPassiveAbilityBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void ActorPassiveAbilityBehaviour::DescribeFields(
    engine::FieldList<ActorPassiveAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>();
}

void ActorPassiveAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    Acquire();
}

void ActorPassiveAbilityBehaviour::Acquire() {
    ActorBehaviour* owner = caster.Get();
    // Neither Deacquire nor a death clears registered, so a call from "PassiveRestored" adds no
    // second set of base hooks. Without a caster it stays false, and a later call can still
    // install them.
    if (registered || owner == nullptr) {
        return;
    }
    owner->AddEventHandler("Death", DeathHandler());
    owner->AddEventHandler("PassiveBroken", BrokenHook());
    owner->AddEventHandler("PassiveRestored", RestoreHook());
    registered = true;
    deathHooked_ = true;
}

void ActorPassiveAbilityBehaviour::Renew() {
    ActorBehaviour* owner = caster.Get();
    if (registered && !deathHooked_ && owner != nullptr) {
        owner->AddEventHandler("Death", DeathHandler());
        deathHooked_ = true;
    }
    // Runs even when the passive was never given up, so an override must cope with its own hooks
    // still being on.
    Acquire();
}

void ActorPassiveAbilityBehaviour::Deacquire() {}

void ActorPassiveAbilityBehaviour::BrokenHandler(ActorEventData&) {
    Deacquire();
}

void ActorPassiveAbilityBehaviour::RestoreHandler(ActorEventData&) {
    Acquire();
}

void ActorPassiveAbilityBehaviour::ActorDeathEventHandler(ActorEventData&) {
    if (ActorBehaviour* owner = caster.Get()) {
        owner->RemoveEventHandler("Death", DeathHandler());
    }
    deathHooked_ = false;
    Deacquire();
}

void ActorPassiveAbilityBehaviour::Destruct() {
    ActorBehaviour* owner = caster.Get();
    if (registered && owner != nullptr) {
        // Removing a handler that is no longer there changes nothing.
        owner->RemoveEventHandler("Death", DeathHandler());
        owner->RemoveEventHandler("PassiveBroken", BrokenHook());
        owner->RemoveEventHandler("PassiveRestored", RestoreHook());
    }
    ActorAbilityBehaviour::Destruct();
}

// Adding and removing both build their handler here, so the two name the same object and method.
ActorBehaviour::Handler ActorPassiveAbilityBehaviour::DeathHandler() {
    return ActorBehaviour::Handler::Bind(this,
                                         &ActorPassiveAbilityBehaviour::ActorDeathEventHandler);
}

ActorBehaviour::Handler ActorPassiveAbilityBehaviour::BrokenHook() {
    return ActorBehaviour::Handler::Bind(this, &ActorPassiveAbilityBehaviour::BrokenHandler);
}

ActorBehaviour::Handler ActorPassiveAbilityBehaviour::RestoreHook() {
    return ActorBehaviour::Handler::Bind(this, &ActorPassiveAbilityBehaviour::RestoreHandler);
}

}  // namespace game
