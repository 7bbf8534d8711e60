#pragma once

#include "game/actor/UnitAttribute.h"
#include "game/core/GameConstants.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The hero's attribute record: the unit record plus his class and two stats of his own.
class HeroAttribute : public UnitAttribute {
public:
    HeroAttribute() = default;

    // Data fields: the unit record's, "heroClass", "dataTolerance", "dataResistance".
    static void DescribeFields(engine::FieldList<HeroAttribute>& f);

    // Calculates, then aims his attacks at living enemies on the ground.
    void Build() override;
    void Calculate(bool rebuild) override;

    // Template data that no rule reads.
    GameConstants::HERO_CLASS heroClass = GameConstants::HERO_CLASS::TANK;
    // Derived by Calculate; no rule reads them.
    float tolerance = 0.0f;
    float resistance = 0.0f;
    AttributeBonus dataTolerance;
    AttributeBonus dataResistance;
};

}  // namespace game
