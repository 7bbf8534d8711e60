/*
 * Plays the hero's three skills in the running battlefield and measures what they do to health,
 * attributes, body size and nearby zombies over time. Each fixture starts the battle through
 * HeroAbilityWorld, fetches its ability by path and often replaces template values with ones that
 * make the arithmetic easy. The tests cast, step to moments just before and just after an expected
 * change, and compare. The last test casts nothing: it holds the shipped abilities' timings
 * against the hero's animations.
 */
#include <gtest/gtest.h>

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/SkeletonModel.h"
#include "game/abilities/AndrenalineRushAbilityBehaviour.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/abilities/EarthSlamAbilityBehaviour.h"
#include "game/abilities/HeroAbilityFixtures.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/abilities/TauntAbilityBehaviour.h"
#include "game/abilities/TauntBuffBehaviour.h"

namespace {

using hero_ability_test::Dummy;
using hero_ability_test::HeroAbilityWorld;
using hero_ability_test::Vec3;
using STATE = game::UnitBehaviour::STATE;

// The hero without armour, so a hit's damage is what the taunt leaves of it.
class Taunt : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        // The base SetUp has already started a battle with the hero's armour, so the battle is
        // started again to refresh his status from the emptied data. The assertion below proves
        // that no reduction is left to blur the taunt's share.
        hero->HeroRecord()->dataArmor = {};
        StartBattle(20);
        ASSERT_FLOAT_EQ(hero->ArmorReduction(), 0.0f);
        taunt = Ability<game::Hero::TauntAbilityBehaviour>("Skill01");
        ASSERT_NE(taunt, nullptr);
    }
    // Returns the health really lost, read from the record around the dispatch. This counts on the
    // damage being applied before DispatchEvent returns.
    float HitFor(float damage) {
        const float before = HeroHitPoints();
        auto blow = game::ActorDamageEventData::CreateAttack(nullptr, hero, damage);
        hero->DispatchEvent("TakeDamage", *blow);
        return before - HeroHitPoints();
    }

    game::Hero::TauntAbilityBehaviour* taunt = nullptr;
};

TEST_F(Taunt, TakesItsShareOffEveryHitWhileItLasts) {
    EXPECT_FLOAT_EQ(taunt->damageReduction, 0.4f);
    hero->CastAbility(taunt);
    // The taunt takes hold at about 0.45 s of the cast. The first hit lands at 0.3 s and costs the
    // full 50; the next comes at 0.5 s, under the buff.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(HitFor(50.0f), 50.0f) << "still beating his chest";
    Seconds(0.2f);
    ASSERT_TRUE(hero->HasBuff({game::TauntBuffBehaviour::BUFF_ID}));
    // The cooldown begins with the effect and not with the cast: at 0.5 s only about 0.05 s of it
    // has passed.
    EXPECT_NEAR(taunt->timeEndCooldown, taunt->cooldown - 0.05f, 0.02f);
    // With a share of 0.4 taken off, 50 becomes 30 and 120 becomes 72.
    EXPECT_FLOAT_EQ(HitFor(50.0f), 30.0f);
    EXPECT_FLOAT_EQ(HitFor(120.0f), 72.0f);
    // The buff has already run for about 0.05 s, so waiting its full duration from here passes its
    // end.
    Seconds(taunt->duration);
    EXPECT_FALSE(hero->HasBuff({game::TauntBuffBehaviour::BUFF_ID}));
    EXPECT_FLOAT_EQ(HitFor(50.0f), 50.0f);
}

// Keeps the attributes from before the cast, so the tests can check both the size of a change and
// the return to the starting values.
class AdrenalineRush : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        rush = Ability<game::HeroBrak::AndrenalineRushAbilityBehaviour>("Skill02");
        ASSERT_NE(rush, nullptr);
        // Short times keep the test quick, yet both leave room for the half second that growing
        // and shrinking take.
        rush->duration = 2.0f;
        rush->durationDebuff = 1.0f;
        attack = hero->HeroRecord()->attackPower;
        speed = hero->HeroRecord()->movementSpeed;
        armor = hero->HeroRecord()->armor;
    }
    float Attack() const { return hero->HeroRecord()->attackPower; }

    game::HeroBrak::AndrenalineRushAbilityBehaviour* rush = nullptr;
    float attack = 0.0f;
    float speed = 0.0f;
    float armor = 0.0f;
};

TEST_F(AdrenalineRush, GrowsStrongerThenShrinksAndPaysForIt) {
    ASSERT_FLOAT_EQ(attack, 58.0f);
    hero->CastAbility(rush);
    // A transition other than 0 means his size is changing. The bonuses must be on the record by
    // the frame this is first seen: attack goes from 58 to 75.4.
    ASSERT_GT(FramesUntil([&] { return rush->transition != 0; }), 0);
    EXPECT_FLOAT_EQ(Attack(), attack * 1.3f);
    EXPECT_FLOAT_EQ(hero->HeroRecord()->armor, armor * 1.3f);
    // Waits for exactly 1.2f, so the growth has to end on its target value; stopping merely close
    // to it would run into the frame limit.
    const int growing = FramesUntil([&] { return hero->BodyScale() == 1.2f; });
    EXPECT_NEAR(growing, 30, 1) << "1.2 times his size in half a second";
    EXPECT_EQ(rush->transition, 0);

    ASSERT_GT(
        FramesUntil([&] { return !hero->HasBuff({game::AndrenalineRushBuffBehaviour::BUFF_ID}); }),
        0);
    // On the frame the rush ends, its bonus is gone and the penalty has not come yet, so attack is
    // back at its starting value. One step later it drops to 0.85 of that, from 58 to 49.3.
    EXPECT_FLOAT_EQ(Attack(), attack);
    EXPECT_EQ(rush->transition, game::HeroBrak::AndrenalineRushAbilityBehaviour::SHRINKING);
    Frames(1);
    EXPECT_TRUE(hero->HasBuff({game::AndrenalineRushDeBuffBehaviour::BUFF_ID}))
        << "the after-effect comes on a following frame";
    EXPECT_LT(hero->BodyScale(), 1.2f);
    EXPECT_GT(hero->BodyScale(), 1.0f) << "while he shrinks";
    EXPECT_FLOAT_EQ(Attack(), attack * 0.85f);
    EXPECT_FLOAT_EQ(hero->HeroRecord()->movementSpeed, speed * 0.8f);
    const int shrinking = FramesUntil([&] { return hero->BodyScale() == 1.0f; });
    // Shrinking takes about 30 frames like growing, but the single frame stepped above already
    // used one of them.
    EXPECT_NEAR(shrinking, 29, 1);
    // The after-effect lasts 1 s and began before he finished shrinking, so another full second is
    // enough to outlast it.
    Seconds(1.0f);
    EXPECT_FALSE(hero->HasBuff({game::AndrenalineRushDeBuffBehaviour::BUFF_ID}));
    EXPECT_FLOAT_EQ(Attack(), attack);
    EXPECT_FLOAT_EQ(hero->HeroRecord()->movementSpeed, speed);
}

TEST_F(AdrenalineRush, ADeadHeroShrinksWithoutTheAfterEffect) {
    hero->CastAbility(rush);
    // The rush takes hold at about 0.35 s, so at 0.6 s he is still growing when he dies. The death
    // has to turn the growth round and bring him back to normal size.
    Seconds(0.6f);
    KillHero();
    Seconds(1.0f);
    EXPECT_FALSE(hero->HasBuff({game::AndrenalineRushDeBuffBehaviour::BUFF_ID}));
    EXPECT_FLOAT_EQ(hero->BodyScale(), 1.0f);
}

class EarthSlam : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        slam = Ability<game::HeroBrak::EarthSlamAbilityBehaviour>("Skill03");
        ASSERT_NE(slam, nullptr);
        // Sets the values here so that the expected numbers below do not depend on the template.
        slam->explosionDamage = 150.0f;
        slam->damagePerLevel = 10.0f;
        slam->areaOfEffect = 3.0f;
        slam->duration = 1.5f;
    }
    static bool Stunned(const Dummy* z) { return z->HasBuff({game::StunStatusBehaviour::BUFF_ID}); }

    game::HeroBrak::EarthSlamAbilityBehaviour* slam = nullptr;
};

// 150 + 10 x 20 = 350 in a box of 3 x 1.5 around the hero; survivors stunned for 1.5 s.
TEST_F(EarthSlam, HurtsAroundTheHeroAndStunsTheSurvivors) {
    // The slam box reaches 1.5 to each side and 0.75 up and down. The first two zombies stand
    // inside it. The third, at x = 2.0, has its near edge at 1.8, and the fourth, at y = 1.0, has
    // its lower edge at 0.85, so both stay clear.
    Dummy* front = MakeZombie({1.0f, 0.2f, 0.0f}, 1000.0f);
    Dummy* behind = MakeZombie({-1.2f, -0.4f, 0.0f}, 300.0f);
    Dummy* beyond = MakeZombie({2.0f, 0.0f, 0.0f}, 1000.0f);
    Dummy* aside = MakeZombie({0.0f, 1.0f, 0.0f}, 1000.0f);
    Frames(1);
    hero->CastAbility(slam);
    Seconds(0.45f);
    EXPECT_TRUE(front->taken.empty()) << "the fists are still in the air";
    Seconds(0.1f);
    // Comparing the whole list also proves that the slam hits a zombie once, not on each frame it
    // overlaps the box.
    EXPECT_EQ(front->taken, (std::vector<float>{350.0f}));
    EXPECT_EQ(behind->taken, (std::vector<float>{350.0f}));
    EXPECT_TRUE(beyond->taken.empty());
    EXPECT_TRUE(aside->taken.empty());
    EXPECT_TRUE(Stunned(front));
    // The 350 damage exceeds his 300 hit points, while the zombie in front keeps 650 and gets the
    // stun.
    EXPECT_FALSE(behind->IsAlive());
    EXPECT_FALSE(Stunned(behind)) << "the dead are not stunned";
    EXPECT_TRUE(slam->InCooldown());
    // The stun starts at about 0.5 s. The checks fall at 1.95 s and 2.15 s, which is 1.45 s and
    // 1.65 s into a stun of 1.5 s.
    Seconds(1.4f);
    EXPECT_TRUE(Stunned(front));
    Seconds(0.2f);
    EXPECT_FALSE(Stunned(front));
}

}  // namespace

namespace {

// The shipped hero's abilities against his skeleton: every cast animation exists, and the
// cue an ability waits for comes before its cast is over (a later cue would be lost, and the
// item's charge with it).
TEST_F(HeroAbilityWorld, TheShippedAbilitiesFitTheirAnimations) {
    const engine::SkeletonModel& model = hero->SkeletonAnimator()->Pose()->Model();
    struct Expected {
        const char* path;
        const char* animation;
        // The last moment, from the start of the cast, that must fall inside it: the last
        // cue, or the syringe's timer.
        float lastMoment;
    };
    const Expected expected[] = {
        {"Jump", "jump", 0.833f},         {"Repair", "cast_repair", 1.6f},
        {"ItemHeal", "cast_heal", 0.7f},  {"ItemGrenade", "cast_grenade", 0.55f},
        {"Skill01", "cast_taunt", 0.45f}, {"Skill02", "cast_rush", 0.35f},
        {"Skill03", "cast_slam", 0.5f},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        const auto* ability = Ability<game::ActorAbilityBehaviour>(e.path);
        ASSERT_NE(ability, nullptr);
        EXPECT_EQ(ability->castAnimation, e.animation);
        const engine::KeyframeAnimation* animation = model.FindAnimation(e.animation);
        ASSERT_NE(animation, nullptr);
        // The casting and channel times together must reach the last moment, yet may run past the
        // end of the animation by no more than 0.05 s.
        EXPECT_GE(ability->castingTime + ability->channelTime, e.lastMoment);
        EXPECT_LE(ability->castingTime + ability->channelTime, animation->Duration() + 0.05f);
        EXPECT_GT(ability->cooldown, 0.0f) << "a button shows the cooldown";
    }
    for (const char* item : {"ItemHeal", "ItemGrenade"}) {
        EXPECT_GT(Ability<game::ActorAbilityBehaviour>(item)->maximumCharges, 0) << item;
    }
}

}  // namespace
