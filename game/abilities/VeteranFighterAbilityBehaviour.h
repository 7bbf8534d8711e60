#pragma once

#include <cstdint>

#include "engine/object/Ref.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {
class UnitAttribute;
}  // namespace game

namespace game::HeroBrak {

// The hero's veteran fighter, a passive: each kill adds a stack (two for a zombie larger than
// small) up to a maximum, and each stack raises his attack and armour by a percentage. The
// stacks outlast a passive given up for a while, not the hero's death.
class VeteranFighterAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    VeteranFighterAbilityBehaviour() = default;

    // Data fields: the ability's, "bonusAttack" and "bonusArmor" (fractions per stack: 0.02
    // is +2 %), "maximumStacks".
    static void DescribeFields(engine::FieldList<VeteranFighterAbilityBehaviour>& f);

    // Hooks the owner's "Kill" and puts the bonuses of the stacks kept back on; once, however
    // often it is called.
    void Acquire() override;
    // Unhooks "Kill" and takes the bonuses off; a dead owner loses the stacks too.
    void Deacquire() override;
    // The owner's "Kill"; the record's target is the victim.
    void KillHandler(ActorEventData& evt);

    float bonusAttack = 0.0f;
    float bonusArmor = 0.0f;
    uint8_t maximumStacks = 0;
    uint8_t currentStack = 0;
    engine::Ref<UnitAttribute> attr;

    bool Hooked() const { return hooked_; }

private:
    ActorBehaviour::Handler Hook();
    // Adds `stacks` (negative: removes) stacks' worth of bonuses and recalculates.
    void ShiftBonuses(int stacks);

    bool hooked_ = false;
};

}  // namespace game::HeroBrak
