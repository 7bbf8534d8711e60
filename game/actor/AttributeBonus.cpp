/*
 * Turns a stat record into its value at a level and names the record's data fields.
 */
#include "game/actor/AttributeBonus.h"

#include "engine/data/RecordFields.h"

namespace game {

float AttributeBonus::Calculate(int32_t level) {
    const float levelsAboveFirst = static_cast<float>(level - 1);
    const float scaled = baseValue + bonusBase + bonusLevel * levelsAboveFirst;
    // Base 100 with 10 per level, +20 % and 5 flat gives 5 + 120 * 1.2 = 149 at level 3.
    maxValue = bonusFlat + scaled * (1.0f + bonusPercent);
    return maxValue;
}

void DescribeRecord(engine::RecordFields<AttributeBonus>& f) {
    f.Add("baseValue", &AttributeBonus::baseValue)
        .Add("bonusLevel", &AttributeBonus::bonusLevel)
        .Add("bonusFlat", &AttributeBonus::bonusFlat)
        .Add("bonusBase", &AttributeBonus::bonusBase)
        .Add("bonusPercent", &AttributeBonus::bonusPercent);
}

}  // namespace game
