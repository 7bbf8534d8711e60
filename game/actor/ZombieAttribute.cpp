/*
 * Turns the data fields of a zombie's record into the values used in play. Build is the entry
 * point: it raises the base speed by a random amount, runs the calculation, sets the kinds of
 * target and fixes the attack ratio from the size. Calculate can also run alone and then leaves
 * the speed variation and the ratio as they are.
 */
#include "game/actor/ZombieAttribute.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"

namespace game {

void ZombieAttribute::DescribeFields(engine::FieldList<ZombieAttribute>& f) {
    f.Inherit<UnitAttribute>()
        .Add("zombieSize", &ZombieAttribute::zombieSize)
        .Add("attackRatio", &ZombieAttribute::attackRatio)
        .Add("attackSpeed", &ZombieAttribute::attackSpeed)
        .Add("attackRange", &ZombieAttribute::attackRange)
        .Add("multiHits", &ZombieAttribute::multiHits)
        .Add("dataToxicPower", &ZombieAttribute::dataToxicPower)
        .Add("movementSpeedVariant", &ZombieAttribute::movementSpeedVariant)
        .Add("attackEffect", &ZombieAttribute::attackEffect)
        .Add("attackEffectAlt", &ZombieAttribute::attackEffectAlt);
}

void ZombieAttribute::Build() {
    ApplySpeedVariation();
    // Virtual, so this reaches the override below and sets toxicPower too. It comes after the draw
    // so that the calculation starts from the raised base speed.
    Calculate(false);
    using F = TargetCategory::FLAGS;
    attackTargets = TargetCategory{F::GROUND, F::BUILDING, F::ENEMY, F::ALIVE};
    ApplySizeRatio();
}

void ZombieAttribute::Calculate(bool rebuild) {
    UnitAttribute::Calculate(rebuild);
    toxicPower = dataToxicPower.Calculate(0);
}

void ZombieAttribute::ApplySpeedVariation() {
    if (!(movementSpeedVariant > 0.0f)) {
        return;
    }
    engine::World* world = OwnerWorld() != nullptr ? OwnerWorld() : engine::World::Current();
    if (world != nullptr) {
        // With a base of 2.0 and a variant of 0.5 the new base lies between 2.0 and 2.5.
        dataMovementSpeed.baseValue += world->Rng().Range(0.0f, movementSpeedVariant);
    }
    // Used up even without a world to draw from, so a later Build never adds it.
    movementSpeedVariant = 0.0f;
}

void ZombieAttribute::ApplySizeRatio() {
    switch (zombieSize) {
        case GameConstants::ZOMBIE_SIZE::SMALL:
            attackRatio = ATTACK_RATIO_SMALL;
            break;
        case GameConstants::ZOMBIE_SIZE::MEDIUM:
            attackRatio = ATTACK_RATIO_MEDIUM;
            break;
        case GameConstants::ZOMBIE_SIZE::LARGE:
            attackRatio = ATTACK_RATIO_LARGE;
            break;
        default:
            break;  // an unknown size keeps the template's ratio
    }
}

}  // namespace game
