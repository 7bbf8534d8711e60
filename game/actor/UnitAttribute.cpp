/*
 * Names a unit's data fields and derives its combat values. Calculate runs the stat records and
 * copies their results into plain fields, while Build is the first such run.
 */
#include "game/actor/UnitAttribute.h"

#include "engine/data/FieldList.h"

namespace game {

void UnitAttribute::DescribeFields(engine::FieldList<UnitAttribute>& f) {
    f.Inherit<ActorAttribute>()
        .Add("targetFlag", &UnitAttribute::targetFlag)
        .Add("level", &UnitAttribute::level)
        .Add("dataHitpoint", &UnitAttribute::dataHitpoint)
        .Add("dataAttack", &UnitAttribute::dataAttack)
        .Add("dataArmor", &UnitAttribute::dataArmor)
        .Add("dataMovementSpeed", &UnitAttribute::dataMovementSpeed)
        .Add("attackTargets", &UnitAttribute::attackTargets)
        .Check([](const UnitAttribute& a) {
            // A record that gives no targetFlag passes the check; two classes together do not.
            const bool unset = a.targetFlag == TargetCategory::FLAGS{};
            return unset || IsSingleClassFlag(a.targetFlag)
                       ? ""
                       : "targetFlag must be one of HELPER, GROUND, BUILDING, PROJECTILE, "
                         "CONSUMABLE";
        });
}

void UnitAttribute::Build() {
    // The call is virtual, so a derived record fills its own values here too.
    Calculate(false);
}

void UnitAttribute::Calculate(bool rebuild) {
    // Runs on a rebuild as well, because it also refreshes dataHitpoint.maxValue, which the health
    // percentage divides by.
    const float maximumHitPoint = dataHitpoint.Calculate(level);
    if (!rebuild) {
        hitPoint = maximumHitPoint;
    }
    attackPower = dataAttack.Calculate(level);
    armor = dataArmor.Calculate(level);
    // Speed does not grow with the unit's level; level 0 is the base less one level's gain.
    movementSpeed = dataMovementSpeed.Calculate(0);
    // Armour 120 gives (120 - 90) * 0.001 = 0.03; the test keeps lower armour from going negative.
    chanceResist = armor > RESIST_ARMOR_THRESHOLD
                       ? (armor - RESIST_ARMOR_THRESHOLD) * RESIST_PER_ARMOR_POINT
                       : 0.0f;
}

}  // namespace game
