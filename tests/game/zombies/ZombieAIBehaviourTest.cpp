/*
 * Steps zombies through a world in fixed frames of 1/8 s and checks what their AI decides: when
 * they walk, pause, chase, swing or cast. The tests place a zombie, and dummies where a target or
 * obstacle is needed, run a counted number of frames, then read the current order, the state or
 * the position. Stepping has to come before checking, because a new object is constructed on one
 * step and ready on the next. Durations are therefore counted in frames, eight to the second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZombieFixtures.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/zombies/Zombie01AIBehaviour.h"
#include "game/zombies/Zombie02AIBehaviour.h"

namespace {

using namespace zombie_test;
using F = game::TargetCategory::FLAGS;

class ZombieAITest : public ZombieTest {
protected:
    template <class Brain = game::ZombieAIBehaviour>
    PlainZombie* Walker(ZombieSetup setup = {}) {
        // The setup is a by-value copy, so forcing the AI on here leaves the caller's setup alone.
        // The two frames cover construction and readiness; the health refresh that Ready does by
        // hand for brainless zombies is left to the AI.
        setup.withAI = true;
        PlainZombie* zombie = MakeZombie<PlainZombie, Brain>(world, setup);
        Frames(2);
        return zombie;
    }
    static game::ZombieAIBehaviour* AI(const game::ZombieBehaviour* z) {
        return z->GetAI<game::ZombieAIBehaviour>();
    }
    // Works only on a zombie built with an AI, since the brain is used without a null check. A
    // missing order reads as "-", so a comparison fails instead of crashing.
    static std::string Order(const game::ZombieBehaviour* z) {
        const game::ActorOrder* order = AI(z)->CurrentOrder();
        return order != nullptr ? order->order : "-";
    }
};

TEST_F(ZombieAITest, AReadyZombieStandsAtFullHealthThenWalksALegLeft) {
    PlainZombie* zombie = Walker({.position = {5.0f, 1.0f, 0.0f}, .hitPoint = 150.0f});
    EXPECT_FLOAT_EQ(Hp(zombie), 150.0f);
    EXPECT_GT(AI(zombie)->SizeRadius(), 0.0f);
    Frames(1);
    ASSERT_EQ(Order(zombie), "move");
    // The leg runs 100 units to the left at the same height, from 5 to -95.
    EXPECT_FLOAT_EQ(AI(zombie)->Destination().x, 5.0f - 100.0f);
    EXPECT_FLOAT_EQ(AI(zombie)->Destination().y, 1.0f);
    Frames(1);
    EXPECT_TRUE(zombie->IsMoving());
    EXPECT_LT(zombie->MoveVelocity().x, 0.0f);
}

TEST_F(ZombieAITest, IdlePausesAreWholeTicksOfHalfASecond) {
    PlainZombie* zombie = Walker();
    AI(zombie)->idleTimeTicks = {2, 4};
    std::set<float> seen;
    for (int i = 0; i < 60; ++i) {
        AI(zombie)->IssueOrder("idle");
        seen.insert(AI(zombie)->TimeTransition());
    }
    EXPECT_EQ(seen, (std::set<float>{1.0f, 1.5f, 2.0f}));
}

// A step of 2.5 units (20 per second at 1/8 s) is far longer than the 0.2 arrival distance:
// the leg must still end on its end point, and the next leg must go on to the left.
TEST_F(ZombieAITest, AFastLegEndsOnItsEndAndNeverTurnsBack) {
    auto* zombie = MakeZombie<PlainZombie>(
        world, {.position = {10.0f, 0.0f, 0.0f}, .speed = 20.0f, .withAI = true});
    // Set before the first step, which is why Walker is not used here: the first leg must already
    // be 3 units long, from 10 to 7. Unclamped steps would go 10, 7.5, 5 and pass the end point.
    zombie->Owner()->FindComponent<game::ZombieAIBehaviour>()->maximumMoveDistance = 3.0f;
    Frames(2);
    float lowest = 10.0f;
    bool arrived = false;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_TRUE(zombie->IsAlive()) << "frame " << i;
        const float x = zombie->Owner()->WorldPosition().x;
        EXPECT_LE(x, lowest + 1e-4f) << "frame " << i << ": walked back toward the right";
        lowest = std::min(lowest, x);
        if (Order(zombie) == "idle" && !arrived) {
            arrived = true;
            EXPECT_FLOAT_EQ(x, 7.0f) << "the first leg stops on its end point";
        }
    }
    EXPECT_TRUE(arrived);
    // The second leg ends at 4, so a value below 4.5 shows that the walk resumed after its pause.
    EXPECT_LT(lowest, 4.5f) << "later legs go on to the left";
}

// The hero is 3 units away and inside the scan range of 4, so only the wall, spanning x 1.2 to
// 1.8, keeps him from being chased. The long wait left on the AI timer shows that a fruitless look
// is not repeated each frame.
TEST_F(ZombieAITest, AHeroBehindAWallIsNotChasedAndTheLookRests) {
    PlainZombie* zombie = Walker({.position = {3.0f, 0.0f, 0.0f}, .scanRange = 4.0f});
    MakeDummy(world, "wall", {1.5f, 0.0f, 0.0f}, F::BUILDING, {0.6f, 3.0f});
    MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(Order(zombie), "move");
    EXPECT_GT(AI(zombie)->TimeAIUpdate(), 0.8f);
    EXPECT_TRUE(zombie->IsMoving());
}

TEST_F(ZombieAITest, AReachableHeroIsChasedAndHisDeathEndsTheAttack) {
    PlainZombie* zombie = Walker({.position = {3.0f, 0.0f, 0.0f}, .scanRange = 4.0f});
    Dummy* hero = MakeDummy(world, "hero", {1.0f, 0.0f, 0.0f});
    Frames(2);
    ASSERT_EQ(Order(zombie), "attack");
    EXPECT_TRUE(zombie->AltMoveAnim());
    Frames(1);
    EXPECT_TRUE(zombie->IsMoving());
    // The dummy stays in place and only stops being alive, so the order has to end because of his
    // death and not because of distance.
    hero->alive = false;
    Frames(1);
    EXPECT_EQ(Order(zombie), "idle");
    EXPECT_FALSE(zombie->AltMoveAnim());
}

TEST_F(ZombieAITest, WalkingIntoSomethingSwingsAndAnEmptyBoxStopsTheSwing) {
    PlainZombie* zombie = Walker({.position = {1.0f, 0.0f, 0.0f}, .speed = 1.0f});
    Dummy* wall = MakeDummy(world, "wall", {0.0f, 0.0f, 0.0f}, F::BUILDING, {0.6f, 3.0f});
    // Eight frames at speed 1 cover one unit, while the contact boxes meet after about half a unit
    // (half widths 0.2 and 0.3).
    for (int i = 0; i < 8 && !zombie->IsAttacking(); ++i) {
        Frames(1);
    }
    ASSERT_TRUE(zombie->IsAttacking());
    EXPECT_FALSE(zombie->IsMoving());
    wall->Owner()->SetLocalPosition({-10.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(zombie->IsAttacking());
    Frames(1);
    EXPECT_TRUE(zombie->IsMoving()) << "the walk resumes";
}

// The hero stands inside the melee box and the attack order is already given, so the root alone
// must hold back the swing. It lasts 5 s, far beyond the three frames that are run.
TEST_F(ZombieAITest, ARootedZombieInContactDoesNotSwingThroughItsOrder) {
    PlainZombie* zombie = Walker({.position = {0.4f, 0.0f, 0.0f}, .scanRange = 2.0f});
    Dummy* hero = MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_EQ(Order(zombie), "attack");
    game::ImmobilizeStatusBehaviour::ApplyOn(zombie, 5.0f);
    Frames(3);
    EXPECT_FALSE(zombie->IsAttacking());
    EXPECT_TRUE(hero->taken.empty());
}

// --- The two kinds' casting -----------------------------------------------------------------

template <class A>
A* AddSkill(engine::World& world, game::ZombieBehaviour* zombie, const char* name,
            float castRange, float cooldown) {
    engine::SceneObject* node = world.CreateObject(name, zombie->Owner()->FindChild("Abilities"));
    A* ability = node->AddComponent<A>();
    // Both times are multiples of the frame: a wind-up of 0.25 s is two frames and a channel of
    // 0.5 s is four.
    ability->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    ability->castAnimation = "cast";
    ability->castRange = castRange;
    ability->cooldown = cooldown;
    ability->castingTime = 0.25f;
    ability->channelTime = 0.5f;
    return ability;
}

TEST_F(ZombieAITest, TheFirstKindNeverCastsWhileBothAbilitiesCoolDown) {
    auto* zombie = MakeZombie<PlainZombie, game::Zombie01AIBehaviour>(
        world, {.position = {0.4f, 0.0f, 0.0f}, .withAI = true, .scanRange = 2.0f});
    auto* bite = AddSkill<game::Enemy01::ViciousBiteAbilityBehaviour>(world, zombie, "Skill01", 1, 8);
    auto* grab = AddSkill<game::Enemy01::StraggleAbilityBehaviour>(world, zombie, "Skill02", 1, 8);
    Dummy* hero = MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(3);
    auto* ai = zombie->GetAI<game::Zombie01AIBehaviour>();
    ASSERT_EQ(ai->Bite(), bite);
    ASSERT_EQ(ai->Straggle(), grab);
    bite->StartCooldown(100.0f);
    grab->StartCooldown(100.0f);
    bite->cooldown = grab->cooldown = 100.0f;
    bite->StartCooldown();
    grab->StartCooldown();
    // Forty frames are 5 s, well inside the 100 s cooldown and far longer than the second in range
    // that a cast needs.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_NE(zombie->State(), STATE::ABILITY);
    }
    EXPECT_FALSE(hero->taken.empty()) << "it keeps swinging";
}

TEST_F(ZombieAITest, TheFirstKindCastsOnItsAttackTargetAfterASecondInRange) {
    auto* zombie = MakeZombie<PlainZombie, game::Zombie01AIBehaviour>(
        world, {.position = {0.4f, 0.0f, 0.0f}, .withAI = true, .scanRange = 2.0f});
    AddSkill<game::Enemy01::ViciousBiteAbilityBehaviour>(world, zombie, "Skill01", 1, 8);
    AddSkill<game::Enemy01::StraggleAbilityBehaviour>(world, zombie, "Skill02", 1, 8);
    MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(3);
    int firstCast = -1;
    for (int i = 0; i < 16 && firstCast < 0; ++i) {
        Frames(1);
        if (zombie->State() == STATE::ABILITY) {
            firstCast = i;
        }
    }
    // The index counts from zero, so 7 is the eighth frame, one full second after the three setup
    // frames. The upper bound leaves two frames of slack.
    EXPECT_GE(firstCast, 7) << "a second of ready, in-range frames first";
    EXPECT_LE(firstCast, 9);
}

TEST_F(ZombieAITest, TheSecondKindThrowsWhileWalkingButNotWhileAttacking) {
    // The hero is 6 units away: within the throw's range of 8 but far outside the scan range of
    // 0.5, so the zombie keeps walking and never gets an attack order.
    auto* zombie = MakeZombie<PlainZombie, game::Zombie02AIBehaviour>(
        world, {.position = {6.0f, 0.0f, 0.0f}, .speed = 0.5f, .withAI = true, .scanRange = 0.5f});
    auto* rock = AddSkill<game::Enemy02::PowerThrowAbilityBehaviour>(world, zombie, "Skill01", 8, 10);
    MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(zombie->IsMoving());
    // The look of the third frame was the first of the eight a second takes.
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(zombie->State(), STATE::ABILITY) << "frame " << i;
        Frames(1);
    }
    EXPECT_EQ(zombie->State(), STATE::ABILITY);
    EXPECT_TRUE(rock->InCooldown() || rock->transition == 0);

    // Here the hero is within both the scan range and the throw's range, so only the attack order
    // can hold the throw back. Sixteen frames are twice the time the walking zombie needed.
    auto* second = MakeZombie<PlainZombie, game::Zombie02AIBehaviour>(
        world, {.name = "chaser", .position = {1.5f, 0.0f, 0.0f}, .withAI = true, .scanRange = 3.0f});
    AddSkill<game::Enemy02::PowerThrowAbilityBehaviour>(world, second, "Skill01", 8, 10);
    Frames(3);
    ASSERT_EQ(Order(second), "attack");
    for (int i = 0; i < 16; ++i) {
        Frames(1);
        EXPECT_NE(second->State(), STATE::ABILITY);
    }
}

}  // namespace
