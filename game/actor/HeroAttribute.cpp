#include "game/actor/HeroAttribute.h"

namespace game {

void HeroAttribute::Build() {
    Calculate(false);
    using F = TargetCategory::FLAGS;
    attackTargets = TargetCategory{F::GROUND, F::ENEMY, F::ALIVE};
}

void HeroAttribute::Calculate(bool rebuild) {
    UnitAttribute::Calculate(rebuild);
    tolerance = dataTolerance.Calculate(0);
    resistance = dataResistance.Calculate(0);
}

}  // namespace game
