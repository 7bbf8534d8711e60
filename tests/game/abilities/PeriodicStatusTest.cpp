/*
 * Checks three statuses laid on a unit: poison and heal over time, which act once a second, and
 * bleed, which acts when the unit does something. Each test applies a status through its static
 * ApplyOn, steps the world, and reads what reached the unit from the intake probe. A second
 * ApplyOn on the same unit returns the running status and refreshes it, so the tests compare
 * pointers as well as times and amounts. Sources that vanish, targets that cannot carry a status
 * and the end of a status are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "StatusFixtures.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"

namespace {

using namespace status_test;
using game::BleedStatusBehaviour;
using game::DamageType;
using game::HealBuffBehaviour;
using game::PoisonStatusBehaviour;
using Flags = game::DamageType::FLAGS;

class PeriodicStatusTest : public StatusTest {
protected:
    void SetUp() override {
        unit = MakeStatusUnit("zombie", 400.0f);
        healer = MakeStatusUnit("healer");
        // Only this unit is watched, so nothing that reaches the healer is counted in the entries.
        intake.Watch(*unit);
    }
    // Runs whole frames of the current step for `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / Step()))); }
    // Read afresh from the world at each call, so Seconds still turns time into the right number
    // of frames after a test has changed the step.
    float Step() const { return world.Time().FixedStep(); }
    float HitPoints() const { return unit->Attribute()->hitPoint; }

    FixtureUnit* unit = nullptr;
    FixtureUnit* healer = nullptr;
    IntakeProbe intake;
};

// --- Ticks at any frame rate ----------------------------------------------------------------

// A periodic status applied for `duration` seconds, stepped at `step` for long enough that it
// has ended and left: it must have ticked once per whole second of its life, whatever the step.
struct PeriodCase {
    const char* name;
    float step;
    float duration;
    // Counts the whole seconds within the duration, the end itself included: 5 for 5.0 s, 2 for
    // 2.5 s.
    int expectedTicks;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

// With steps of 0.4 s the five seconds are passed on the frames at 1.2, 2.0, 3.2, 4.0 and 5.2 s.
// Starting each interval from zero would put ticks at 1.2, 2.4, 3.6 and 4.8 s and lose the fifth.
// That fifth tick falls due at 5 s and counts although its frame comes after the end.
const PeriodCase kPeriodCases[] = {
    {"Fps60", 1.0f / 60.0f, 5.0f, 5},
    {"Fps30", 1.0f / 30.0f, 5.0f, 5},
    {"Quarter", 0.25f, 5.0f, 5},
    {"Eighth", 0.125f, 5.0f, 5},
    // Steps that do not divide the second: each interval's overshoot carries into the next.
    {"Step03", 0.3f, 5.0f, 5},
    {"Step04", 0.4f, 5.0f, 5},
    // A tick due after the end (at 3 s, in the removal window) does not come.
    {"Fps60HalfSecond", 1.0f / 60.0f, 2.5f, 2},
    {"QuarterHalfSecond", 0.25f, 2.5f, 2},
    {"Fps30HalfSecond", 1.0f / 30.0f, 2.5f, 2},
};

class PeriodicTicks : public PeriodicStatusTest, public testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodicTicks, HealOverTimeHealsOncePerSecondOfItsLife) {
    const PeriodCase& c = GetParam();
    // The units were built in frames of the fixture's default step; the case's step must be set
    // before the status is applied, so that its whole life runs at that rate.
    world.Time().SetFixedStep(c.step);
    unit->Attribute()->hitPoint = 100.0f;
    // The Ref turns empty once the status is destroyed, so the test can ask whether it is gone; a
    // raw pointer would dangle by then.
    engine::Ref<HealBuffBehaviour> heal(
        HealBuffBehaviour::ApplyOn(healer, unit, 12.0f, c.duration));
    ASSERT_TRUE(heal);

    // The first heal comes a second after the start, not before.
    Frames(static_cast<int>(std::floor(0.9f / c.step)));
    // Rounding down keeps the wait under a second for each step in the table: 0.4 s gives 2
    // frames, or 0.8 s.
    EXPECT_TRUE(intake.entries.empty());
    Seconds(c.duration + 2.0f);
    EXPECT_FALSE(heal) << "ended and removed";
    EXPECT_EQ(intake.Amounts(), std::vector<float>(static_cast<size_t>(c.expectedTicks), 12.0f));
    // Starting at 100, five heals of 12 reach 160. That is far below the maximum of 400, so no
    // heal is cut short by a full unit.
    EXPECT_FLOAT_EQ(HitPoints(), 100.0f + 12.0f * static_cast<float>(c.expectedTicks));
    ASSERT_FALSE(intake.entries.empty());
    EXPECT_EQ(intake.entries[0].event, "RestoreDamage");
    EXPECT_EQ(intake.entries[0].source, healer);
    EXPECT_EQ(intake.entries[0].type, (DamageType{Flags::SKILL, Flags::BASIC}));
}

TEST_P(PeriodicTicks, PoisonHitsFivePercentOfMaximumHealthEachSecondOfItsLife) {
    const PeriodCase& c = GetParam();
    world.Time().SetFixedStep(c.step);
    engine::Ref<PoisonStatusBehaviour> poison(
        PoisonStatusBehaviour::ApplyOn(healer, unit, c.duration));
    ASSERT_TRUE(poison);

    Frames(static_cast<int>(std::floor(0.9f / c.step)));
    EXPECT_TRUE(intake.entries.empty());
    Seconds(c.duration + 2.0f);
    EXPECT_FALSE(poison);
    // Five percent of the 400 maximum is 20 a hit. The share is taken of the maximum and not of
    // what is left, so the hits do not shrink: five of them leave 300.
    EXPECT_EQ(intake.Amounts(), std::vector<float>(static_cast<size_t>(c.expectedTicks), 20.0f));
    EXPECT_FLOAT_EQ(HitPoints(), 400.0f - 20.0f * static_cast<float>(c.expectedTicks));
    ASSERT_FALSE(intake.entries.empty());
    EXPECT_EQ(intake.entries[0].source, healer);
    EXPECT_EQ(intake.entries[0].type, (DamageType{Flags::SKILL, Flags::PERIODIC}));
}

// The names become part of the test names, where GoogleTest wants them unique and free of spaces
// and punctuation; new cases need names of that kind.
INSTANTIATE_TEST_SUITE_P(Table, PeriodicTicks, testing::ValuesIn(kPeriodCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Poison ---------------------------------------------------------------------------------

TEST_F(PeriodicStatusTest, PoisonRefreshExtendsWithoutAnExtraTickOrARestartedSecond) {
    PoisonStatusBehaviour* poison = PoisonStatusBehaviour::ApplyOn(healer, unit, 2.0f);
    engine::Ref<PoisonStatusBehaviour> first(poison);
    Seconds(1.5f);
    EXPECT_EQ(intake.entries.size(), 1u);
    // The refresh comes at 1.5 s, when 0.5 s is left, and sets the time to 3 s, so the end moves
    // from 2 s to 4.5 s. The same object is returned, not a second poison beside the first.
    EXPECT_EQ(PoisonStatusBehaviour::ApplyOn(healer, unit, 3.0f), poison);
    EXPECT_FLOAT_EQ(poison->RemainingDuration(), 3.0f);
    EXPECT_EQ(intake.entries.size(), 1u) << "no hit for the refresh";
    Seconds(0.5f);
    EXPECT_EQ(intake.entries.size(), 2u) << "the running second goes on: the next hit at 2 s";
    Seconds(3.0f);
    EXPECT_EQ(intake.entries.size(), 4u) << "hits at 1, 2, 3 and 4 s of a 4.5 s life";

    // A shorter refresh keeps the time left.
    EXPECT_FALSE(first) << "ended at 4.5 s and removed";
    PoisonStatusBehaviour* second = PoisonStatusBehaviour::ApplyOn(healer, unit, 3.0f);
    Seconds(1.0f);
    // Two of the three seconds are left, more than the 1 s offered, so the longer time stays.
    EXPECT_EQ(PoisonStatusBehaviour::ApplyOn(healer, unit, 1.0f), second);
    EXPECT_FLOAT_EQ(second->RemainingDuration(), 2.0f);
}

TEST_F(PeriodicStatusTest, PoisonHitOfEachApplyFollowsTheMaximumHealth) {
    PoisonStatusBehaviour* poison = PoisonStatusBehaviour::ApplyOn(healer, unit, 5.0f);
    EXPECT_FLOAT_EQ(poison->damagePerSeconds, 20.0f);
    unit->Attribute()->dataHitpoint.baseValue = 1000.0f;
    // The new base value counts only once the attributes are calculated again. The poison fixes
    // its damage when applied, so the second ApplyOn is what lifts it from 5% of 400 to 5% of
    // 1000.
    unit->Attribute()->Calculate(true);
    PoisonStatusBehaviour::ApplyOn(healer, unit, 5.0f);
    EXPECT_FLOAT_EQ(poison->damagePerSeconds, 50.0f);
}

// The poisoner may be gone before its poison is: the hits still land, and their records name
// no source instead of a destroyed one.
TEST_F(PeriodicStatusTest, PoisonOfADestroyedPoisonerStillHurtsWithoutASource) {
    FixtureUnit* poisoner = MakeStatusUnit("poisoner");
    PoisonStatusBehaviour::ApplyOn(poisoner, unit, 3.0f);
    Seconds(1.0f);
    ASSERT_EQ(intake.entries.size(), 1u);
    EXPECT_EQ(intake.entries[0].source, poisoner);

    // The poison was laid by this unit but lives on the target, so destroying the poisoner must
    // not take it along. The second hit brings the target to 400 - 2 x 20 = 360.
    world.Destroy(poisoner->Owner());
    Seconds(1.0f);
    ASSERT_EQ(intake.entries.size(), 2u);
    EXPECT_EQ(intake.entries[1].source, nullptr);
    EXPECT_FLOAT_EQ(HitPoints(), 360.0f);
}

// --- Heal over time -------------------------------------------------------------------------

TEST_F(PeriodicStatusTest, HealRefreshTakesTheNewAmountAndHealerAndTheLongerTime) {
    unit->Attribute()->hitPoint = 100.0f;
    HealBuffBehaviour* heal = HealBuffBehaviour::ApplyOn(healer, unit, 12.0f, 3.0f);
    Seconds(1.5f);
    // The refresh offers 1 s while 1.5 s is left, so the end stays at 3 s, yet the amount and the
    // healer are replaced at once. The tick at 2 s is therefore the first with 20 and with the
    // unit as its own source.
    EXPECT_EQ(HealBuffBehaviour::ApplyOn(unit, unit, 20.0f, 1.0f), heal);
    EXPECT_FLOAT_EQ(heal->RemainingDuration(), 1.5f);
    Seconds(2.0f);
    EXPECT_EQ(intake.Amounts(), (std::vector<float>{12.0f, 20.0f, 20.0f}))
        << "heals at 1, 2 and 3 s: the running second goes on";
    EXPECT_EQ(intake.entries[1].source, unit);
}

TEST_F(PeriodicStatusTest, EachHealGlowsOnTheChestInFront) {
    HealBuffBehaviour::ApplyOn(healer, unit, 12.0f, 5.0f);
    Seconds(1.0f);
    ASSERT_EQ(intake.entries.size(), 1u);
    // An effect counts as playing only some frames after it was taken from the pool, so the glow
    // is looked up two frames after the tick.
    Frames(2);
    const auto glows = PlayingEffects(PROFILE::HEAL_1);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0]->AnimIdle(), "heal_001");
    EXPECT_EQ(glows[0]->Loop(), 0) << "played once";
    EXPECT_EQ(glows[0]->Layer(), "Foreground");
    EXPECT_TRUE(glows[0]->DynamicDepth());
    EXPECT_FLOAT_EQ(glows[0]->FlyHeight(), 0.6f) << "on the bone ref_chest";
}

// --- Bleed ----------------------------------------------------------------------------------

class BleedTest : public PeriodicStatusTest {
protected:
    void SetUp() override {
        PeriodicStatusTest::SetUp();
        // Bleed damage depends on the level of its target; level 10 makes a hit 10 x 5 + 50 = 100,
        // a quarter of the unit's 400 hit points.
        unit->SetLevel(10);
    }
    // The unit starts an action; whether it may go on.
    bool Act(const char* event = "AttackLaunch") {
        auto record = game::ActorEventData::Create(unit, event);
        // The listeners run inside this call, so by the time it returns a bleed has already hurt
        // the unit and may have cancelled the record.
        unit->DispatchEvent(event, *record);
        return !record->Cancelled();
    }
};

TEST_F(BleedTest, EachActionBleedsAtMostOnceInTwoSeconds) {
    BleedStatusBehaviour* bleed = BleedStatusBehaviour::ApplyOn(healer, unit, 10.0f);
    ASSERT_NE(bleed, nullptr);
    EXPECT_FLOAT_EQ(bleed->damagePerAction, 100.0f) << "level 10: 10 x 5 + 50";
    // The waits add up to actions at 0, 1.5, 2, 3 and 4 s. Hits come at 0, 2 and 4 s, so an action
    // exactly two seconds after the last hit bleeds again, and both kinds of action share one
    // cool-down.
    const struct {
        float wait;
        const char* event;
        size_t hits;
    } actions[] = {
        {0.0f, "AttackLaunch", 1}, {1.5f, "AttackLaunch", 1}, {0.5f, "CastAbility", 2},
        {1.0f, "CastAbility", 2},  {1.0f, "AttackLaunch", 3},
    };
    for (const auto& action : actions) {
        Seconds(action.wait);
        EXPECT_TRUE(Act(action.event));
        EXPECT_EQ(intake.entries.size(), action.hits) << action.event << " after " << action.wait;
    }
    EXPECT_EQ(intake.Amounts(), (std::vector<float>{100.0f, 100.0f, 100.0f}));
    EXPECT_EQ(intake.entries[0].source, healer);
    EXPECT_EQ(intake.entries[0].type, (DamageType{Flags::SKILL, Flags::PERIODIC}));
    EXPECT_FLOAT_EQ(HitPoints(), 100.0f);

    // Three seconds outlast the cool-down but not the 10 s the bleed was given, so only Expire can
    // explain the missing hit.
    bleed->Expire();
    Seconds(3.0f);
    EXPECT_TRUE(Act());
    EXPECT_EQ(intake.entries.size(), 3u) << "an ended bleed no longer listens";
}

TEST_F(BleedTest, AnActionWhoseBleedingKillsDoesNotHappen) {
    // The first hit leaves 50 and the action goes on. The second, once the two seconds are over,
    // takes more than is left, kills the unit and cancels the attack that set it off.
    unit->Attribute()->hitPoint = 150.0f;
    BleedStatusBehaviour::ApplyOn(healer, unit, 10.0f);
    EXPECT_TRUE(Act("CastAbility"));
    Seconds(2.0f);
    EXPECT_FALSE(Act("AttackLaunch"));
    EXPECT_FALSE(unit->IsAlive());
}

TEST_F(BleedTest, EachHitSplashesBloodOnTheChest) {
    BleedStatusBehaviour* bleed = BleedStatusBehaviour::ApplyOn(healer, unit, 10.0f);
    Act();
    Frames(2);
    const auto splashes = PlayingEffects(PROFILE::RED_BLOOD);
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->AnimIdle(), "toe_mau_mc");
    EXPECT_EQ(splashes[0]->Loop(), 0);
    EXPECT_FLOAT_EQ(splashes[0]->FlyHeight(), 0.6f);
    EXPECT_NE(bleed->visualFx.Get(), splashes[0]) << "the splash is not the bleed's own aura";
}

TEST_F(BleedTest, RefreshRestartsTheTimeAndTheCoolDown) {
    BleedStatusBehaviour* bleed = BleedStatusBehaviour::ApplyOn(healer, unit, 4.0f);
    Act();
    Seconds(1.0f);
    // At 1 s the bleed has 3 s left, more than the 2 s offered, so the time stays. The cool-down
    // is cleared all the same: the next action bleeds although the last hit was only a second ago.
    EXPECT_EQ(BleedStatusBehaviour::ApplyOn(healer, unit, 2.0f), bleed);
    EXPECT_FLOAT_EQ(bleed->RemainingDuration(), 3.0f);
    EXPECT_TRUE(Act());
    EXPECT_EQ(intake.entries.size(), 2u) << "the cool-down starts afresh";
}

TEST_F(BleedTest, BleedOfADestroyedCasterStillHurtsWithoutASource) {
    BleedStatusBehaviour::ApplyOn(healer, unit, 10.0f);
    world.Destroy(healer->Owner());
    Frames(1);
    EXPECT_TRUE(Act());
    ASSERT_EQ(intake.entries.size(), 1u);
    EXPECT_EQ(intake.entries[0].source, nullptr);
    EXPECT_FLOAT_EQ(HitPoints(), 300.0f);
}

TEST_F(BleedTest, ADestroyedBleedNoLongerListens) {
    BleedStatusBehaviour* bleed = BleedStatusBehaviour::ApplyOn(healer, unit, 10.0f);
    // The bleed is destroyed here without having expired, so its listeners have to be removed on
    // this way out too, or the actions below would call into a dead object.
    world.Destroy(bleed->Owner());
    Frames(1);
    EXPECT_TRUE(Act());
    EXPECT_TRUE(Act("CastAbility"));
    EXPECT_TRUE(intake.entries.empty());
}

TEST_F(BleedTest, OnlyUnitsThatAreNoWallBleed) {
    auto* actor = actor_test::MakeActor(world, {.name = "actor"});
    FixtureUnit* wall = MakeStatusUnit("wall");
    wall->Attribute()->targetFlag = game::TargetCategory::FLAGS::BUILDING;
    Frames(1);
    EXPECT_EQ(BleedStatusBehaviour::ApplyOn(healer, actor, 5.0f), nullptr);
    EXPECT_EQ(BleedStatusBehaviour::ApplyOn(healer, wall, 5.0f), nullptr);
    EXPECT_EQ(PoisonStatusBehaviour::ApplyOn(healer, wall, 5.0f), nullptr);
    EXPECT_EQ(HealBuffBehaviour::ApplyOn(healer, wall, 5.0f, 5.0f), nullptr);
    // Three statuses were refused on the wall, and none may leave a half-made object under its
    // buff node.
    EXPECT_EQ(wall->BuffNode()->ChildCount(), 0u);
}

}  // namespace
