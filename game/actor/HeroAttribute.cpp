/*
 * Adds the hero's own fields and stats to the unit record and fixes his attack targets.
 */
#include "game/actor/HeroAttribute.h"

#include "engine/data/FieldList.h"

namespace game {

void HeroAttribute::DescribeFields(engine::FieldList<HeroAttribute>& f) {
    f.Inherit<UnitAttribute>()
        .Add("heroClass", &HeroAttribute::heroClass)
        .Add("dataTolerance", &HeroAttribute::dataTolerance)
        .Add("dataResistance", &HeroAttribute::dataResistance);
}

void HeroAttribute::Build() {
    Calculate(false);
    using F = TargetCategory::FLAGS;
    // Replaces whatever attackTargets held before, a value read from data included.
    attackTargets = TargetCategory{F::GROUND, F::ENEMY, F::ALIVE};
}

void HeroAttribute::Calculate(bool rebuild) {
    UnitAttribute::Calculate(rebuild);
    // Level 0 is passed whatever the hero's level, so neither stat grows with it.
    tolerance = dataTolerance.Calculate(0);
    resistance = dataResistance.Calculate(0);
}

}  // namespace game
