/*
 * Checks the zombie body without its AI: damage and healing, death and removal, turning, swings,
 * casts and the animations of the three kinds. Events such as TakeDamage are dispatched straight
 * to a zombie, or its methods are called directly, and the result is read from its health record,
 * its state, its animation tracks, the damage a dummy has noted or the global event log.
 * Parameterised suites hold the numeric cases. Handlers registered at priority 100 step in before
 * the zombie acts, to cancel an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZombieFixtures.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/core/ActorAttackEventData.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/zombies/Zombie01Behaviour.h"
#include "game/zombies/Zombie02Behaviour.h"
#include "game/zombies/Zombie03Behaviour.h"

namespace {

using namespace zombie_test;
using game::DamageType;

// --- Armour and damage intake ---------------------------------------------------------------

struct ArmorCase {
    float armor;
    // A fraction of the damage, so 0.45 means that 45 percent is taken off.
    float reduction;
};

class ZombieArmorCurve : public testing::TestWithParam<ArmorCase> {};

TEST_P(ZombieArmorCurve, FollowsTheThreeBandsAndItsCeiling) {
    EXPECT_NEAR(game::ZombieBehaviour::ArmorReductionOf(GetParam().armor), GetParam().reduction,
                1e-6f);
}

// The points lie on three slopes: 0.01 per point up to 20, 0.0025 up to 120, then 0.001 until the
// ceiling of 0.75 is reached at 420. For 220 that is 0.2 + 100 x 0.0025 + 100 x 0.001 = 0.55.
// Armour 1000 would pass 1 without the ceiling.
INSTANTIATE_TEST_SUITE_P(Bands, ZombieArmorCurve,
                         testing::Values(ArmorCase{0, 0.0f}, ArmorCase{10, 0.1f},
                                         ArmorCase{20, 0.2f}, ArmorCase{60, 0.3f},
                                         ArmorCase{120, 0.45f}, ArmorCase{220, 0.55f},
                                         ArmorCase{420, 0.75f}, ArmorCase{1000, 0.75f}));

struct IntakeCase {
    const char* name;
    float armor;
    float damage;
    // Scales how much of the armour's reduction applies to this hit: 1 is all of it, 0 ignores
    // armour.
    float ratio;
    bool periodic;
    // Health actually lost, which can be no more than the 200 the zombie has.
    float lost;
};

// ZombieTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ZombieIntake : public ZombieTest, public testing::WithParamInterface<IntakeCase> {};

TEST_P(ZombieIntake, ArmourRoundsDownAndSparesPeriodicDamage) {
    const IntakeCase& c = GetParam();
    PlainZombie* zombie = Ready({.hitPoint = 200.0f, .armor = c.armor});
    auto hit = c.periodic ? game::ActorDamageEventData::CreateSkillPeriodic(nullptr, zombie, c.damage)
                          : game::ActorDamageEventData::CreateAttack(nullptr, zombie, c.damage);
    hit->SetArmorRatio(c.ratio);
    zombie->DispatchEvent("TakeDamage", *hit);
    EXPECT_FLOAT_EQ(Hp(zombie), 200.0f - c.lost) << c.name;
    EXPECT_EQ(log.Count("DealtDamage"), 1);
}

// Armour 20 takes off 20 percent: 37 x 0.8 = 29.6, rounded down to 29. At half ratio it takes off
// 10 percent: 33.3 becomes 33. Periodic damage and a ratio of 0 lose the full 37, even at armour
// 420, and a blow of 500 removes only the 200 that are there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieIntake,
    testing::Values(IntakeCase{"armour 20", 20, 37, 1.0f, false, 29},
                    IntakeCase{"periodic", 20, 37, 1.0f, true, 37},
                    IntakeCase{"half ratio", 20, 37, 0.5f, false, 33},
                    IntakeCase{"no ratio", 420, 37, 0.0f, false, 37},
                    IntakeCase{"more than left", 0, 500, 1.0f, false, 200}));

TEST_F(ZombieTest, ACancelledHitLosesNothingAndTellsNoOne) {
    PlainZombie* zombie = Ready();
    struct Canceller {
        void On(game::ActorEventData& e) { e.Cancel(); }
    } canceller;
    // The handler is bound to the address of a local, so that local has to outlive the dispatch
    // below. Cancelling at this stage must stop both the health loss and the global announcement.
    zombie->AddPriorityEventHandler(
        "DamageBeforeReduction",
        game::ActorBehaviour::Handler::Bind(&canceller, &Canceller::On), 100);
    auto hit = game::ActorDamageEventData::CreateAttack(nullptr, zombie, 50.0f);
    zombie->DispatchEvent("TakeDamage", *hit);
    EXPECT_FLOAT_EQ(Hp(zombie), 200.0f);
    EXPECT_EQ(log.Count("DealtDamage"), 0);
}

TEST_F(ZombieTest, ALethalHitDiesOnceAndTheBodyIsRemovedAfterItsFade) {
    PlainZombie* zombie = Ready({.hitPoint = 50.0f});
    // The reference reads as null once the object is destroyed, where a plain pointer would
    // dangle; the last check depends on that.
    engine::Ref<engine::SceneObject> body(zombie->Owner());
    // The first blow of 80 already exceeds the 50 health, so the second one reaches a zombie in
    // its death state and must be ignored.
    for (int i = 0; i < 2; ++i) {
        auto hit = game::ActorDamageEventData::CreateAttack(nullptr, zombie, 80.0f);
        zombie->DispatchEvent("TakeDamage", *hit);
    }
    EXPECT_EQ(zombie->State(), STATE::DEATH);
    EXPECT_EQ(log.Count("DealtDamage"), 1) << "the falling body takes no second blow";
    Frames(3);  // the 0.5 s death animation is still playing
    EXPECT_EQ(log.Count("Death"), 0);
    Frames(1);
    EXPECT_EQ(zombie->State(), STATE::REMOVE);
    EXPECT_EQ(log.Count("Death"), 1);
    Frames(3);  // 0.5 s of fading at 2 per second: opaque for 3 more frames
    EXPECT_EQ(log.Count("Removed"), 0);
    Frames(2);
    EXPECT_EQ(log.Count("Removed"), 1);
    EXPECT_EQ(body.Get(), nullptr);
}

TEST_F(ZombieTest, HealingIsHalvedWhileBleedingAndCappedAtTheMissingHealth) {
    PlainZombie* zombie = Ready();
    // Written straight into the record, leaving 30 health missing. The heal of 100 is halved to 50
    // by the bleeding and then fills only those 30.
    zombie->ZombieRecord()->hitPoint = 170.0f;
    game::BleedStatusBehaviour::ApplyOn(nullptr, zombie, 5.0f);
    // Healing travels in the same event type as damage; the event name is what makes it a heal.
    auto heal = game::ActorDamageEventData::CreateAttack(zombie, zombie, 100.0f);
    zombie->DispatchEvent("RestoreDamage", *heal);
    EXPECT_FLOAT_EQ(Hp(zombie), 200.0f);
    ASSERT_EQ(log.Count("RestoreDamage"), 1);
    EXPECT_FLOAT_EQ(heal->Damage(), 50.0f) << "the record carries the halved amount";
}

// --- Walking off the field --------------------------------------------------------------------

TEST_F(ZombieTest, PastTheLeftEdgeItDiesWithNoHealthAndStaysDead) {
    // One frame at speed 1 moves it 0.125 to the left, from -11.9 to -12.025, which is past the
    // edge.
    PlainZombie* zombie = Ready({.position = {-11.9f, 0.0f, 0.0f}, .speed = 1.0f});
    zombie->MoveToward(engine::Vec3{-1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(Hp(zombie), 0.0f);
    EXPECT_FALSE(zombie->IsAlive());
    EXPECT_EQ(zombie->State(), STATE::DEATH);
    zombie->Idle();
    EXPECT_EQ(zombie->State(), STATE::DEATH) << "a late Idle cannot take it out of its death";
    // Ten frames leave room for the four of the death animation and the five until the faded body
    // is removed.
    Frames(10);
    EXPECT_EQ(log.Count("Removed"), 1);
}

TEST_F(ZombieTest, MovementChecksNeverBlockAZombie) {
    PlainZombie* zombie = Ready();
    // The contact boxes are 0.4 wide and only 0.2 apart, so they overlap, and the movement checks
    // must still answer yes.
    MakeZombie<PlainZombie>(world, {.name = "other", .position = {-0.2f, 0.0f, 0.0f}});
    Frames(2);
    EXPECT_TRUE(zombie->CheckMovable());
    const engine::Vec3 left{-1.0f, 0.0f, 0.0f};
    EXPECT_TRUE(zombie->CheckMovable(left));
}

// --- Turning ------------------------------------------------------------------------------------

TEST_F(ZombieTest, TurnsTowardWhereItWalksOrStrikes) {
    PlainZombie* zombie = Ready();
    engine::SceneObject* skeleton = zombie->Owner()->FindChild("Skeleton");
    zombie->MoveToward(engine::Vec3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(zombie->Facing(), game::GameConstants::ACTOR_FACING::RIGHT);
    // The skeleton is drawn facing left: scale 1 is left and -1 mirrors it to the right.
    EXPECT_FLOAT_EQ(skeleton->LocalScale().x, -1.0f);
    zombie->MoveToward(engine::Vec3{0.0005f, 1.0f, 0.0f});
    EXPECT_EQ(zombie->Facing(), game::GameConstants::ACTOR_FACING::RIGHT) << "straight up: no turn";
    Dummy* left = MakeDummy(world, "left", {-2.0f, 0.0f, 0.0f});
    Frames(1);
    // The target at -2 is well outside the melee box, so the turn follows the target's position
    // and does not depend on reaching it.
    zombie->Attack(left);
    EXPECT_EQ(zombie->Facing(), game::GameConstants::ACTOR_FACING::LEFT);
    EXPECT_FLOAT_EQ(skeleton->LocalScale().x, 1.0f);
    EXPECT_TRUE(zombie->AllAttackAnim());
}

// --- The swing ------------------------------------------------------------------------------

TEST_F(ZombieTest, SwingsOnceEveryAttackIntervalAndStrikesAtTheCue) {
    PlainZombie* zombie = Ready({.attack = 10.0f, .attackSpeed = 2.0f});
    Dummy* hero = MakeDummy(world, "target", {-0.4f, 0.0f, 0.0f});
    Frames(1);
    // Called once only; the later swings must follow on their own. At attack speed 2 the interval
    // is 1 / 2 = 0.5 s.
    zombie->Attack();
    EXPECT_EQ(zombie->AnimationOn(SIDE), "attack1");
    EXPECT_FLOAT_EQ(zombie->TimeNextAttack(), 0.5f);
    Frames(2);  // cue at 0.25 s
    ASSERT_EQ(hero->taken.size(), 1u);
    // level 1 x 1.5 + attack power 10 x ratio 1.25 (small)
    EXPECT_FLOAT_EQ(hero->taken[0], 14.0f);
    // The cues fall at 0.25 and 0.75 s, and a third would come at 1.25 s, so exactly two blows
    // have landed by now.
    Frames(6);  // 1 s: two swings
    EXPECT_EQ(hero->taken.size(), 2u);
}

struct MeleeCase {
    const char* name;
    bool multiHits;
    bool cancelFirst;
    std::vector<size_t> hitCounts;  // per dummy, nearest first
};

class ZombieMelee : public ZombieTest, public testing::WithParamInterface<MeleeCase> {};

// Both dummies stand inside the melee box. The blow is launched directly instead of waiting for an
// animation cue, so the counts depend only on the multi-hit flag and on which hit was refused.
TEST_P(ZombieMelee, StrikesTheFirstUncancelledOrEveryone) {
    const MeleeCase& c = GetParam();
    PlainZombie* zombie = Ready({.multiHits = c.multiHits});
    Dummy* a = MakeDummy(world, "a", {-0.4f, 0.0f, 0.0f});
    Dummy* b = MakeDummy(world, "b", {-0.5f, 0.05f, 0.0f});
    Frames(1);
    struct Refuser {
        game::ActorBehaviour* refused = nullptr;
        void On(game::ActorEventData& e) {
            // The downcast holds because this handler is registered for AttackHit alone. With no
            // refused actor set, nothing is cancelled.
            if (static_cast<game::ActorAttackEventData&>(e).Target() == refused) {
                e.Cancel();
            }
        }
    } refuser;
    std::vector<game::ActorBehaviour*> order;
    // Runs a scan with the zombie's own box and target filter to learn the order in which it meets
    // the dummies. The expected counts refer to this order, not to the order of creation.
    game::ActorHelpers::HitScanCollider(order, zombie, zombie->BoxMelee(),
                                        zombie->ZombieRecord()->attackTargets);
    ASSERT_EQ(order.size(), 2u);
    if (c.cancelFirst) {
        refuser.refused = order[0];
        zombie->AddPriorityEventHandler("AttackHit",
                                        game::ActorBehaviour::Handler::Bind(&refuser, &Refuser::On),
                                        100);
    }
    zombie->ResetAltState();
    zombie->SetAltState(STATE::ATTACK);
    zombie->AttackLaunch();
    const auto hits = [&](game::ActorBehaviour* d) {
        return static_cast<Dummy*>(d)->taken.size();
    };
    EXPECT_EQ(hits(order[0]), c.hitCounts[0]) << c.name;
    EXPECT_EQ(hits(order[1]), c.hitCounts[1]) << c.name;
    (void)a;
    (void)b;
}

// A refused hit does not use up a single-target swing: the blow passes to the next actor. With
// multiple hits, the refusal spares only the refused actor.
INSTANTIATE_TEST_SUITE_P(Cases, ZombieMelee,
                         testing::Values(MeleeCase{"single", false, false, {1, 0}},
                                         MeleeCase{"single, first refused", false, true, {0, 1}},
                                         MeleeCase{"multi", true, false, {1, 1}},
                                         MeleeCase{"multi, first refused", true, true, {0, 1}}));

TEST_F(ZombieTest, AnActorFoundThroughTwoOfItsBoxesIsStruckOnce) {
    // Multiple hits must be on here, because a single-target swing would stop after one blow and
    // hide a double strike.
    PlainZombie* zombie = Ready({.multiHits = true});
    Dummy* hero = MakeDummy(world, "target", {-0.4f, 0.0f, 0.0f});
    engine::SceneObject* body = world.CreateObject("BoxBody", hero->Owner());
    // On the actor layer this second box is found by the melee scan as well as the contact box, so
    // the same actor turns up twice.
    body->SetLayer(engine::PhysicsLayers::ACTOR);
    body->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.4f, 1.0f}, .offset = {0.0f, 0.5f}, .trigger = true});
    Frames(1);
    zombie->AttackLaunch();
    EXPECT_EQ(hero->taken.size(), 1u);
}

TEST_F(ZombieTest, HitSoundsAreNumberedFromOneAndStopAtTheFirstGap) {
    PlainZombie* none = Ready({.name = "none", .hitSounds = 0, .wallSounds = 0});
    EXPECT_EQ(none->HitSoundCount(), 0u);
    EXPECT_EQ(none->HitWallSoundCount(), 0u);
    // The fixture creates Hit1 to Hit3 and HitWall1. The two series share a parent object and a
    // name prefix, yet each has to be counted apart.
    PlainZombie* some = Ready({.name = "some", .hitSounds = 3, .wallSounds = 1});
    EXPECT_EQ(some->HitSoundCount(), 3u);
    EXPECT_EQ(some->HitWallSoundCount(), 1u);
}

// --- Casting --------------------------------------------------------------------------------

class CountingAbility : public game::ActorAbilityBehaviour {
public:
    // Replaces the effect with a count, while FinishCast below adds its count and then runs the
    // base behaviour.
    void CastTarget(game::ActorBehaviour* target) override {
        ++casts;
        lastTarget = target;
    }
    void FinishCast() override {
        ++finishes;
        ActorAbilityBehaviour::FinishCast();
    }
    int casts = 0;
    int finishes = 0;
    game::ActorBehaviour* lastTarget = nullptr;
};

struct CastCase {
    // A negative time casts inside the call itself; zero still goes through the ability state for
    // one frame.
    float castingTime;
    int framesToCast;  // -1: at once, without the ability state
};

class ZombieCast : public ZombieTest, public testing::WithParamInterface<CastCase> {};

TEST_P(ZombieCast, WindsUpThenChannelsThenStandsIdle) {
    PlainZombie* zombie = Ready();
    auto* ability = world.CreateObject("Skill", zombie->Owner()->FindChild("Abilities"))
                        ->AddComponent<CountingAbility>();
    ability->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    ability->castAnimation = "cast";
    ability->castingTime = GetParam().castingTime;
    ability->channelTime = 0.25f;
    Dummy* target = MakeDummy(world, "target", {-1.0f, 0.0f, 0.0f});
    Frames(1);
    zombie->CastAbility(ability, target);
    // The instant case ends here, since there is no wind-up, ability state or channel to follow.
    if (GetParam().framesToCast < 0) {
        EXPECT_EQ(ability->casts, 1);
        EXPECT_NE(zombie->State(), STATE::ABILITY);
        return;
    }
    EXPECT_EQ(zombie->State(), STATE::ABILITY);
    EXPECT_EQ(zombie->AnimationOn(MAIN), "cast");
    EXPECT_FALSE(zombie->CanAct());
    Frames(GetParam().framesToCast);
    EXPECT_EQ(ability->casts, 1);
    EXPECT_EQ(ability->lastTarget, target);
    // The channel of 0.25 s takes two frames, after which the zombie must be idle and free to act
    // again.
    Frames(2);
    EXPECT_EQ(ability->finishes, 1);
    EXPECT_EQ(zombie->State(), STATE::IDLE);
    EXPECT_TRUE(zombie->CanAct());
}

// A wind-up of 0.25 s at 1/8 s a frame gives the two frames of the last case.
INSTANTIATE_TEST_SUITE_P(WindUps, ZombieCast,
                         testing::Values(CastCase{-1.0f, -1}, CastCase{0.0f, 1},
                                         CastCase{0.25f, 2}));

TEST_F(ZombieTest, ACancelledCastStopsTheAbilityAndStandsIdle) {
    PlainZombie* zombie = Ready();
    auto* ability = world.CreateObject("Skill", zombie->Owner()->FindChild("Abilities"))
                        ->AddComponent<CountingAbility>();
    ability->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    ability->castAnimation = "cast";
    struct Canceller {
        void On(game::ActorEventData& e) { e.Cancel(); }
    } canceller;
    zombie->AddPriorityEventHandler(
        "CastAbility", game::ActorBehaviour::Handler::Bind(&canceller, &Canceller::On), 100);
    Frames(1);
    // The cast gives the null the type of an actor pointer. The target hardly matters, as the
    // event is cancelled before the ability is used.
    zombie->CastAbility(ability, static_cast<game::ActorBehaviour*>(nullptr));
    Frames(1);
    EXPECT_EQ(ability->casts, 0);
    EXPECT_EQ(zombie->State(), STATE::IDLE);
}

// --- The kinds ------------------------------------------------------------------------------

TEST_F(ZombieTest, KindsPickTheirAnimationsFromTheirLists) {
    auto* first = Ready<game::Zombie01Behaviour>({.name = "first"});
    auto* second = Ready<game::Zombie02Behaviour>({.name = "second"});
    auto* flyer = Ready<game::Zombie03Behaviour>({.name = "flyer"});
    const auto in = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A kind may pick a different name from its list at each call, so the check is repeated and
    // asks only that the name is in the list.
    for (int i = 0; i < 8; ++i) {
        first->Idle();
        EXPECT_TRUE(in(first->animsIdle, first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName()));
        flyer->Idle();
        EXPECT_TRUE(in(flyer->animsIdle, flyer->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName()));
    }
    first->MoveToward(engine::Vec3{-1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(in(first->animsWalk, first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName()));
    first->SetAltMoveAnim(true);
    // The walk is ordered again because the flag alone is not relied on to change the animation;
    // the call to move picks it.
    first->MoveToward(engine::Vec3{-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName(), "run");
    second->Die();
    EXPECT_EQ(second->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName(), "dead2");
}

// The AI calls Attack every frame a target is in contact: the swing, and with it the crush,
// is chosen when a swing starts, never in the middle of one.
TEST_F(ZombieTest, TheSwingIsPickedOncePerSwing) {
    auto* second = Ready<game::Zombie02Behaviour>({.attackSpeed = 1.0f});
    second->Attack();
    const std::string first =
        second->SkeletonAnimator()->Tracks()->Current(SIDE)->AnimationName();
    const bool slam = second->SlamSfx();
    // The slam sound goes with one particular swing, so the flag and the animation name must agree
    // whichever swing was drawn.
    EXPECT_EQ(slam, first == "attack1");
    // No frame is run in this loop, so all thirty calls fall within the same swing. A fresh pick
    // on each call would very likely show up as a changed name.
    for (int i = 0; i < 30; ++i) {
        second->Attack();
        EXPECT_EQ(second->SkeletonAnimator()->Tracks()->Current(SIDE)->AnimationName(), first);
        EXPECT_EQ(second->SlamSfx(), slam);
    }
}

TEST_F(ZombieTest, AStunnedFirstKindFlinchesUnderAttacksOnly) {
    auto* first = Ready<game::Zombie01Behaviour>();
    game::StunStatusBehaviour::ApplyOn(first, 2);
    Frames(1);
    // Skill damage must leave the main track as it was; only the attacks that follow may trigger a
    // flinch.
    auto skill = game::ActorDamageEventData::CreateSkill(nullptr, first, 1.0f);
    first->DispatchEvent("TakeDamage", *skill);
    EXPECT_EQ(first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName(), "idle1");
    auto hit = game::ActorDamageEventData::CreateAttack(nullptr, first, 1.0f);
    first->DispatchEvent("TakeDamage", *hit);
    EXPECT_EQ(first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName(), "hit");
    auto critical = game::ActorDamageEventData::CreateAttack(nullptr, first, 1.0f);
    // The flag is added to the attack's existing type, so the hit stays an attack and is critical
    // as well. Its animation must replace the flinch already playing.
    critical->ChangeDamageType(critical->DamageType().Append(DamageType::FLAGS::CRITICAL));
    first->DispatchEvent("TakeDamage", *critical);
    EXPECT_EQ(first->SkeletonAnimator()->Tracks()->Current(MAIN)->AnimationName(), "critical");
}

TEST_F(ZombieTest, TheCrushSkipsTheAttackEvents) {
    auto* second = Ready<game::Zombie02Behaviour>();
    Dummy* hero = MakeDummy(world, "target", {-0.4f, 0.0f, 0.0f});
    Frames(1);
    int hits = 0;
    struct Counter {
        // Both handlers add to one counter, so a single zero at the end rules out either event.
        int* n;
        void On(game::ActorEventData&) { ++*n; }
    } counter{&hits};
    second->AddEventHandler("AttackHit", game::ActorBehaviour::Handler::Bind(&counter, &Counter::On));
    second->AddEventHandler("AttackLaunch", game::ActorBehaviour::Handler::Bind(&counter, &Counter::On));
    second->AttackLaunch();
    // The blow has to land for the zero below to mean anything: a miss would raise no hit event
    // either.
    EXPECT_EQ(hero->taken.size(), 1u);
    EXPECT_EQ(hits, 0);
}

}  // namespace
