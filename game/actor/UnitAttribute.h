#pragma once

#include <cstdint>

#include "game/actor/ActorAttribute.h"
#include "game/actor/AttributeBonus.h"
#include "game/actor/TargetCategory.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The attribute record of a unit (hero, zombie) or of the wall: its class for target tests,
// its level and hit points, and the combat values derived from the level-scaled stat records.
// Whoever changes the level or a stat record recalculates with Calculate(true).
class UnitAttribute : public ActorAttribute {
public:
    // Above this armour each point adds a tenth of a percent of resist chance.
    static constexpr float RESIST_ARMOR_THRESHOLD = 90.0f;
    static constexpr float RESIST_PER_ARMOR_POINT = 0.001f;

    UnitAttribute() = default;

    // Data fields: the actor record's, "targetFlag" (one class flag), "level", the stat
    // records "dataHitpoint", "dataAttack", "dataArmor", "dataMovementSpeed", and
    // "attackTargets". The hit points and derived values are calculated.
    static void DescribeFields(engine::FieldList<UnitAttribute>& f);

    // First calculation, when the actor is constructed: fills the hit points.
    virtual void Build();
    // Recalculates every derived value. rebuild false refills the hit points to the maximum;
    // true keeps them as they are, even above a lowered maximum.
    virtual void Calculate(bool rebuild);

    // The actor's class for target tests: exactly one class flag. Template data.
    TargetCategory::FLAGS targetFlag{};
    uint8_t level = 0;
    float hitPoint = 0.0f;
    // Derived by Calculate only.
    float attackPower = 0.0f;
    float armor = 0.0f;
    float movementSpeed = 0.0f;
    float chanceResist = 0.0f;
    // The stat records behind the maximum hit points, attack power, armour and speed.
    AttributeBonus dataHitpoint;
    AttributeBonus dataAttack;
    AttributeBonus dataArmor;
    AttributeBonus dataMovementSpeed;
    // Which actors this unit's attacks may hit.
    TargetCategory attackTargets;
};

}  // namespace game
