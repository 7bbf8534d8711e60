#pragma once

#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/ActorBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The base of abilities that are never cast: they hook their owner's events while acquired.
// Acquired when the owner makes its abilities live; given up when the owner dies or raises
// "PassiveBroken", and taken up again on "PassiveRestored" (even by a dead owner). The base
// hooks on the owner are installed once; concrete passives install their own hooks in every
// Acquire (calling the base first) and remove them, undoing their effects, in Deacquire.
class ActorPassiveAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Data fields: the ability's.
    static void DescribeFields(engine::FieldList<ActorPassiveAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    void Construct(ActorBehaviour* owner) override;
    virtual void Acquire();
    virtual void Deacquire();
    // Battle start: a passive given up at its owner's death hears the next death again and
    // takes its effect up again; one still in effect stays as it is.
    void Renew();

    void BrokenHandler(ActorEventData& evt);
    void RestoreHandler(ActorEventData& evt);
    // Unhooks itself from the owner's "Death", then gives the passive up.
    void ActorDeathEventHandler(ActorEventData& evt);

    // The base hooks are installed on the caster.
    bool Registered() const { return registered; }

protected:
    ActorPassiveAbilityBehaviour() = default;

    // An ability destroyed before its owner leaves no handler behind on it.
    void Destruct() override;

    bool registered = false;

private:
    // The "Death" hook is taken off at the death it hears; Renew puts it back.
    bool deathHooked_ = false;

    ActorBehaviour::Handler DeathHandler();
    ActorBehaviour::Handler BrokenHook();
    ActorBehaviour::Handler RestoreHook();
};

}  // namespace game
