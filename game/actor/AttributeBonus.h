#pragma once

#include <cstdint>

namespace engine {
template <class S>
class RecordFields;
}  // namespace engine

namespace game {

// One level-scaled stat: a base value at level 1, a gain per further level, and the bonuses
// that buffs and passives add (and later take back) before the result is recalculated.
// A value type.
struct AttributeBonus {
    float baseValue = 0.0f;
    // Added per level above 1.
    float bonusLevel = 0.0f;
    // Added after the percentage is applied.
    float bonusFlat = 0.0f;
    // Added to the base before the percentage is applied.
    float bonusBase = 0.0f;
    // Fractional bonus: 0.2 is +20 %.
    float bonusPercent = 0.0f;
    // The last computed result.
    float maxValue = 0.0f;

    // bonusFlat + (baseValue + bonusBase + bonusLevel * (level - 1)) * (1 + bonusPercent),
    // stored in maxValue and returned. Level 0 takes one bonusLevel off the base.
    float Calculate(int32_t level);
};

// In data a stat record gives "baseValue", "bonusLevel", "bonusFlat", "bonusBase" and
// "bonusPercent"; maxValue is always computed.
void DescribeRecord(engine::RecordFields<AttributeBonus>& f);

}  // namespace game
