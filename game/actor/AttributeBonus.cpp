#include "game/actor/AttributeBonus.h"

namespace game {

float AttributeBonus::Calculate(int32_t level) {
    const float levelsAboveFirst = static_cast<float>(level - 1);
    const float scaled = baseValue + bonusBase + bonusLevel * levelsAboveFirst;
    maxValue = bonusFlat + scaled * (1.0f + bonusPercent);
    return maxValue;
}

}  // namespace game
