/*
 * Checks how the attribute records turn their stat tables into the values used in play.
 * AttributeBonus computes a single stat from a level; the unit record applies it to its tables in
 * Calculate, and Build does so for a fresh record with full hit points. The hero and zombie
 * records add their targets and extra stats on top. Some stats ignore the unit's level and come
 * out as the formula gives them at level 0, one step below the base.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "game/actor/AttributeBonus.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/ZombieAttribute.h"

namespace {

using game::AttributeBonus;
using game::GameConstants;
using game::TargetCategory;
using Flag = TargetCategory::FLAGS;

struct BonusCase {
    const char* label;
    AttributeBonus bonus;
    int32_t level;
    float expected;
};

// The result is (base + per level * (level - 1) + base bonus) * (1 + percent) + flat. For the
// fourth case that is (100 + 10 * 2) * 1.5 + 5 = 185.
TEST(AttributeBonusTest, ScalesWithLevelThenPercentThenFlat) {
    // Fields: base, per level, flat, base bonus, percent.
    const BonusCase cases[] = {
        {"level 1 is the base", {100, 10, 0, 0, 0}, 1, 100.0f},
        {"each level above 1 adds", {100, 10, 0, 0, 0}, 3, 120.0f},
        {"percent scales base and levels", {100, 10, 0, 0, 0.5f}, 3, 180.0f},
        {"flat comes after the percent", {100, 10, 5, 0, 0.5f}, 3, 185.0f},
        {"base bonus is scaled by the percent", {100, 10, 0, 20, 0.5f}, 1, 180.0f},
        {"level 0 takes one level off", {100, 10, 0, 0, 0}, 0, 90.0f},
        {"negative percent lowers", {100, 0, 0, 0, -0.25f}, 1, 75.0f},
        {"level 255 of an 8-bit level", {1, 1, 0, 0, 0}, 255, 255.0f},
    };
    for (const BonusCase& c : cases) {
        // Calculate stores its result in the bonus, so it needs a copy that is not const.
        AttributeBonus bonus = c.bonus;
        EXPECT_FLOAT_EQ(bonus.Calculate(c.level), c.expected) << c.label;
        EXPECT_FLOAT_EQ(bonus.maxValue, c.expected) << c.label << ": the result is kept";
    }
}

// A unit record with one stat table; components are not copied, so it is filled in place.
void SetUpUnit(game::UnitAttribute& unit, uint8_t level) {
    unit.level = level;
    unit.dataHitpoint = {100, 10, 0, 0, 0};
    unit.dataAttack = {20, 2, 0, 0, 0};
    unit.dataArmor = {80, 5, 0, 0, 0};
    unit.dataMovementSpeed = {3, 0.5f, 0, 0, 0};
}

// Level 3 adds two steps: 100 + 2 * 10 = 120 hit points, 20 + 2 * 2 = 24 attack and 80 + 2 * 5 =
// 90 armour, which lands exactly on the resist threshold.
TEST(UnitAttributeTest, BuildDerivesEveryValueAndFillsHitPoints) {
    game::UnitAttribute unit;
    SetUpUnit(unit, 3);
    unit.Build();
    EXPECT_FLOAT_EQ(unit.hitPoint, 120.0f);
    EXPECT_FLOAT_EQ(unit.dataHitpoint.maxValue, 120.0f);
    EXPECT_FLOAT_EQ(unit.attackPower, 24.0f);
    EXPECT_FLOAT_EQ(unit.armor, 90.0f);
    EXPECT_FLOAT_EQ(unit.chanceResist, 0.0f) << "armour exactly 90 gives no resist";
}

// The expected 2.5 is 3 + 0.5 * (0 - 1), the level 0 value, whatever level the unit has.
TEST(UnitAttributeTest, MovementSpeedIgnoresTheUnitLevel) {
    for (uint8_t level : {uint8_t{0}, uint8_t{1}, uint8_t{7}, uint8_t{20}}) {
        game::UnitAttribute unit;
        SetUpUnit(unit, level);
        unit.Calculate(false);
        EXPECT_FLOAT_EQ(unit.movementSpeed, 2.5f) << "level " << int(level);
    }
}

// Resist is (armour - 90) / 1000, so 190 gives 0.1. Below the threshold it is held at zero: 50
// must not yield -0.04.
TEST(UnitAttributeTest, ResistChanceGrowsAboveArmourNinety) {
    const struct {
        float armor;
        float resist;
    } cases[] = {{100.0f, 0.01f}, {90.0f, 0.0f}, {50.0f, 0.0f}, {190.0f, 0.1f}};
    for (const auto& c : cases) {
        game::UnitAttribute unit;
        unit.dataArmor.baseValue = c.armor;
        unit.level = 1;
        unit.Calculate(false);
        EXPECT_FLOAT_EQ(unit.chanceResist, c.resist) << "armour " << c.armor;
    }
}

// The argument true keeps the current hit points and false refills them to the new maximum.
// Keeping also means no clamping, so 130 survives a maximum of 100.
TEST(UnitAttributeTest, RebuildKeepsCurrentHitPointsWhileResetRefills) {
    game::UnitAttribute unit;
    SetUpUnit(unit, 1);
    unit.Build();
    unit.hitPoint = 40.0f;
    unit.level = 5;
    unit.Calculate(true);
    EXPECT_FLOAT_EQ(unit.dataHitpoint.maxValue, 140.0f);
    EXPECT_FLOAT_EQ(unit.hitPoint, 40.0f);

    unit.hitPoint = 130.0f;
    unit.level = 1;
    unit.Calculate(true);
    EXPECT_FLOAT_EQ(unit.hitPoint, 130.0f) << "kept even above a lowered maximum";

    unit.Calculate(false);
    EXPECT_FLOAT_EQ(unit.hitPoint, 100.0f);
}

// At level 20 the tolerance would be 5 + 19 = 24 if the level counted. Expected are 5 - 1 = 4 and,
// with the percent doubling it, (3 - 0.5) * 2 = 5.
TEST(HeroAttributeTest, BuildAimsAtLivingGroundEnemiesAndDerivesLevelFreeStats) {
    game::HeroAttribute hero;
    hero.level = 20;
    hero.dataTolerance = {5, 1, 0, 0, 0};
    hero.dataResistance = {3, 0.5f, 0, 0, 1.0f};
    hero.Build();
    EXPECT_EQ(hero.attackTargets.Flags(), 642);
    EXPECT_FLOAT_EQ(hero.tolerance, 4.0f);
    EXPECT_FLOAT_EQ(hero.resistance, 5.0f);
}

TEST(ZombieAttributeTest, AttackRatioFollowsTheSize) {
    using Size = GameConstants::ZOMBIE_SIZE;
    const struct {
        Size size;
        float ratio;
    } cases[] = {{Size::SMALL, 1.25f},
                 {Size::MEDIUM, 1.5f},
                 {Size::LARGE, 1.75f},
                 {static_cast<Size>(7), 9.0f}};  // an unknown size keeps the template's
    for (const auto& c : cases) {
        game::ZombieAttribute zombie;
        zombie.zombieSize = c.size;
        zombie.attackRatio = 9.0f;
        zombie.Build();
        EXPECT_FLOAT_EQ(zombie.attackRatio, c.ratio) << "size " << int(c.size);
        // Checked for the unknown size too, so the targets do not depend on the size. The value
        // has one bit more than the hero's 642.
        EXPECT_EQ(zombie.attackTargets.Flags(), 646);
    }
}

TEST(ZombieAttributeTest, SpeedVariationIsDrawnOnceFromTheWorldsGenerator) {
    // The fixed seed makes the draws repeat from run to run, so the check that neighbouring
    // records differ cannot fail by chance.
    engine::World world(7);
    float previous = -1.0f;
    for (int i = 0; i < 20; ++i) {
        game::ZombieAttribute zombie;
        zombie.dataMovementSpeed.baseValue = 2.0f;
        zombie.movementSpeedVariant = 0.4f;
        zombie.dataToxicPower = {4, 1, 0, 0, 0};
        zombie.Build();
        const float base = zombie.dataMovementSpeed.baseValue;
        EXPECT_GE(base, 2.0f);
        EXPECT_LE(base, 2.4f);
        // Build adds a draw between 0 and the variant to the base speed and then clears the
        // variant, which is why a second Build leaves the speed alone.
        EXPECT_FLOAT_EQ(zombie.movementSpeedVariant, 0.0f);
        EXPECT_FLOAT_EQ(zombie.toxicPower, 3.0f);
        EXPECT_NE(base, previous) << "each record draws anew";
        previous = base;

        zombie.Build();
        EXPECT_FLOAT_EQ(zombie.dataMovementSpeed.baseValue, base) << "a second Build adds nothing";
    }
}

}  // namespace
