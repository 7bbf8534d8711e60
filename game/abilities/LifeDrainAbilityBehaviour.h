#pragma once

#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy02 {

// Passive: the zombie heals a share of the damage its basic attacks deal (after the victim's
// armour).
class LifeDrainAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    // Data fields: the ability's and "healAmount" (fraction of the damage dealt).
    static void DescribeFields(engine::FieldList<LifeDrainAbilityBehaviour>& f);

    // Works through the zombie's events only: it rests out of the frame's ticks.
    LifeDrainAbilityBehaviour();

    void Acquire() override;
    void Deacquire() override;
    // The zombie's "DealtDamage", raised by its victim.
    void DealDamageHandler(ActorEventData& eventData);

    float healAmount = 0.0f;

private:
    ActorBehaviour::Handler Hook();
    bool hooked_ = false;
};

}  // namespace game::Enemy02
