/*
 * Runs the hero's two wall abilities, the jump over a segment and its repair, on a real wall and
 * checks them against the clock. Each fixture places a wall at kWallX and fetches its ability in
 * SetUp; the tests cast it, let time pass in Seconds or Frames, and read the hero's position, the
 * wall's hit points and the ability's transition, which is 0 when nothing is running. Both
 * abilities are also cut short, by a stun or by the fall of the wall, to see what remains of the
 * effect.
 */
#include <gtest/gtest.h>

#include "game/abilities/HeroAbilityFixtures.h"
#include "game/abilities/ItemHealAbilityBehaviour.h"
#include "game/abilities/JumpWallAbilityBehaviour.h"
#include "game/abilities/RepairWallAbilityBehaviour.h"
#include "game/actor/BuildingAttribute.h"

namespace {

using hero_ability_test::HeroAbilityWorld;
using hero_ability_test::Vec3;
using STATE = game::UnitBehaviour::STATE;
using game::JumpWallAbilityBehaviour;
using game::RepairWallAbilityBehaviour;

// The wall segment of the shipped template is 0.64 wide, the hero's footprint 0.4: a leap is
// 1.04 long, whichever way he jumps.
constexpr float kWallX = 0.6f;
constexpr float kLeap = 0.64f + 0.4f;

class JumpOverTheWall : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        wall = MakeWall({kWallX, 0.0f, 0.0f});
        jump = Ability<JumpWallAbilityBehaviour>("Jump");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(jump, nullptr);
    }
    float HeroX() const { return hero->Owner()->WorldPosition().x; }
    // Places the hero against the near or the far side of the wall and casts the jump.
    float Cast(bool fromLeft) {
        // Half the wall (0.32) plus half the footprint (0.2) puts him at 0.08 or 1.12. These lie
        // 1.04 apart, so a jump from one lands on the other.
        const float x = fromLeft ? kWallX - 0.32f - 0.2f : kWallX + 0.32f + 0.2f;
        hero->Owner()->SetLocalPosition({x, 0.0f, 0.0f});
        hero->CastAbility(jump, static_cast<game::ActorBehaviour*>(wall));
        return x;
    }

    game::BuildingBehaviour* wall = nullptr;
    JumpWallAbilityBehaviour* jump = nullptr;
};

TEST_F(JumpOverTheWall, CrouchesThenCoversBothWidthsInTheLeapTime) {
    for (const bool fromLeft : {true, false}) {
        SCOPED_TRACE(fromLeft ? "from the near side" : "from the far side");
        // The cast starts a cooldown and the loop casts twice, so the jump is made ready again
        // first.
        jump->Refresh();
        const float start = Cast(fromLeft);
        const float way = fromLeft ? 1.0f : -1.0f;
        Frames(1);  // the cast call
        EXPECT_EQ(jump->transition, JumpWallAbilityBehaviour::CROUCHING);
        EXPECT_FLOAT_EQ(jump->timeEndCooldown, jump->cooldown - kFrame);
        // The speed is already set in the crouch: 1.04 / 0.533 is about 1.95 units a second,
        // negative from the far side.
        EXPECT_NEAR(jump->vectMove.x, way * kLeap / 0.533f, 1e-4f);
        Seconds(0.28f);
        EXPECT_FLOAT_EQ(HeroX(), start) << "still crouching";
        // The crouch takes 0.3 s and the leap 0.533 s, so this stops half a leap in, at 0.08 +
        // 0.52 = 0.6, the middle of the wall. The tolerance of 0.065 is about a thirtieth of a
        // second of travel.
        Seconds(0.02f + 0.2665f);
        EXPECT_NEAR(HeroX(), start + way * kLeap * 0.5f, kLeap / 16.0f) << "halfway";
        Seconds(0.2665f + 0.05f);
        EXPECT_NEAR(HeroX(), start + way * kLeap, 1e-4f) << "landed just clear of the wall";
        Seconds(0.2f);
        EXPECT_EQ(hero->State(), STATE::IDLE) << "the channel is over";
        EXPECT_EQ(jump->transition, 0);
        EXPECT_NEAR(HeroX(), start + way * kLeap, 1e-4f);
    }
}

TEST_F(JumpOverTheWall, AStunInTheCrouchCancelsItAndOneInTheLeapStillLands) {
    const float start = Cast(true);
    Seconds(0.15f);
    StunHero(1.0f);
    EXPECT_EQ(jump->transition, 0);
    // Outlasts both the stun and the whole jump, so a leap that was merely delayed would show.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(HeroX(), start) << "a cut crouch never leaps";

    jump->Refresh();
    hero->CastAbility(jump, static_cast<game::ActorBehaviour*>(wall));
    // 0.5 s is 0.2 s into the leap: he is near 0.47, inside the wall's span of 0.28 to 0.92. The
    // remaining third of a second of the leap fits in the wait after the stun.
    Seconds(0.5f);
    ASSERT_EQ(jump->transition, JumpWallAbilityBehaviour::LEAPING);
    StunHero(1.0f);
    EXPECT_NE(hero->State(), STATE::ABILITY);
    Seconds(0.5f);
    EXPECT_NEAR(HeroX(), start + kLeap, 1e-4f) << "not left standing inside the wall";
}

class RepairTheWall : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        wall = MakeWall({kWallX, 0.0f, 0.0f});
        hero->Owner()->SetLocalPosition({kWallX - 0.6f, 0.0f, 0.0f});
        repair = Ability<RepairWallAbilityBehaviour>("Repair");
        ASSERT_NE(repair, nullptr);
        ASSERT_FLOAT_EQ(WallMaximum(), 2000.0f);
        // Far enough below the maximum that the full repair of 400 ends at 900 without reaching
        // it.
        wall->Attribute()->hitPoint = 500.0f;
    }
    float WallHitPoints() const { return wall->Attribute()->hitPoint; }
    float WallMaximum() const { return wall->Attribute()->dataHitpoint.maxValue; }

    game::BuildingBehaviour* wall = nullptr;
    RepairWallAbilityBehaviour* repair = nullptr;
};

// 2000 x 0.2 / 4: each of the four hammer blows of "cast_repair" (0.4, 0.8, 1.2, 1.6 s).
TEST_F(RepairTheWall, EachHammerBlowMendsAQuarterOfTheRepair) {
    EXPECT_FLOAT_EQ(repair->repairAmount, 0.2f);
    hero->CastAbility(repair, static_cast<game::ActorBehaviour*>(wall));
    Seconds(0.3f);
    EXPECT_EQ(hero->State(), STATE::ABILITY);
    EXPECT_FLOAT_EQ(repair->repairPerTick, 100.0f);
    EXPECT_FLOAT_EQ(WallHitPoints(), 500.0f);
    const float after[] = {600.0f, 700.0f, 800.0f, 900.0f};
    for (float expected : after) {
        // The samples fall at 0.7, 1.1, 1.5 and 1.9 s, each 0.3 s after a blow, so small timing
        // shifts don't change which blows are counted.
        Seconds(0.4f);
        EXPECT_FLOAT_EQ(WallHitPoints(), expected);
    }
    Seconds(0.2f);
    EXPECT_EQ(hero->State(), STATE::IDLE);
    EXPECT_EQ(repair->transition, 0);
    // The cooldown has run since the cast, 0.3 + 4 x 0.4 + 0.2 = 2.1 s ago, not since the end of
    // the repair.
    EXPECT_NEAR(repair->timeEndCooldown, repair->cooldown - 2.1f, 0.05f);
    EXPECT_FLOAT_EQ(WallHitPoints(), 900.0f);
}

TEST_F(RepairTheWall, AFallenWallEndsTheRepair) {
    hero->CastAbility(repair, static_cast<game::ActorBehaviour*>(wall));
    Seconds(0.5f);
    ASSERT_FLOAT_EQ(WallHitPoints(), 600.0f);
    auto blow = game::ActorDamageEventData::Create(nullptr, wall, 10000.0f);
    blow->SetArmorRatio(0.0f);
    wall->DispatchEvent("TakeDamage", *blow);
    ASSERT_FALSE(wall->IsAlive());
    Frames(2);
    EXPECT_EQ(repair->transition, 0) << "the repair is over at once";
    // Carries the time past the blows due at 0.8, 1.2 and 1.6 s.
    Seconds(1.3f);
    EXPECT_EQ(hero->State(), STATE::IDLE) << "the cast ends with its channel";
    EXPECT_FLOAT_EQ(WallHitPoints(), 0.0f) << "the later blows mend nothing";
}

// A stun cuts the repair; the next cast's "skill_point" (the syringe's) mends nothing.
TEST_F(RepairTheWall, ACutRepairMendsNothingAtTheNextCast) {
    hero->CastAbility(repair, static_cast<game::ActorBehaviour*>(wall));
    Seconds(0.5f);
    ASSERT_FLOAT_EQ(WallHitPoints(), 600.0f);
    StunHero(0.5f);
    EXPECT_EQ(repair->transition, 0);
    EXPECT_EQ(hero->CastingAbility(), nullptr);
    Seconds(0.7f);
    ASSERT_TRUE(hero->CanAct());
    auto* heal = Ability<game::ItemHealAbilityBehaviour>("ItemHeal");
    hero->CastAbility(heal);
    // A repair still listening for the blow event would raise the wall to 700 here.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(WallHitPoints(), 600.0f);
}

}  // namespace
