#include "game/actor/UnitAttribute.h"

namespace game {

void UnitAttribute::Build() {
    Calculate(false);
}

void UnitAttribute::Calculate(bool rebuild) {
    const float maximumHitPoint = dataHitpoint.Calculate(level);
    if (!rebuild) {
        hitPoint = maximumHitPoint;
    }
    attackPower = dataAttack.Calculate(level);
    armor = dataArmor.Calculate(level);
    // Speed does not grow with the unit's level; level 0 is the base less one level's gain.
    movementSpeed = dataMovementSpeed.Calculate(0);
    chanceResist = armor > RESIST_ARMOR_THRESHOLD
                       ? (armor - RESIST_ARMOR_THRESHOLD) * RESIST_PER_ARMOR_POINT
                       : 0.0f;
}

}  // namespace game
