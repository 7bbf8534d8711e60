/*
 * Tests the hero from construction to death: wielding weapons, attacking and reloading, taking
 * damage and healing, walking, casting, and the victory pose. The fixture steps a world at a fixed
 * rate, and Ready makes a hero, lets two frames pass, sets him idle and puts the first weapon in
 * his hand. Tests then give orders or dispatch damage events and check three things: his states
 * and numbers, the animations on the main and side tracks, and the events caught by the shared
 * global log. Orders change state and animation at once, while shots, reloads and movement need
 * frames to pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeroWallFixtures.h"
#include "engine/physics/ColliderBox.h"
#include "game/actor/UnitFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace hero_wall_test;
using testing::ElementsAre;

class HeroBehaviourTest : public testing::Test {
protected:
    void SetUp() override {
        game::ActorHelpers::Init();
        world.Time().SetFixedStep(FRAME);
        // AttributeChange carries a number for what changed, which log.Changes filters by: 1
        // brings hit points, 3 the magazine's current and total rounds, 4 the weapon's skin and
        // whether it uses ammunition, 6 a buff's id and whether it came or went. The values start
        // at payload index 2.
        log.Listen("AttributeChange");
        log.Listen("DealtDamage");
        log.Listen("RestoreDamage");
        log.Listen("Death");
    }
    // A hero made, constructed, ready, idle and holding his first weapon.
    game::HeroBehaviour* Ready(const HeroSetup& setup = {}) {
        game::HeroBehaviour* made = MakeHero(world, setup);
        // One frame is not enough: readiness comes with the second.
        Frames(2);
        // An EXPECT, because a GoogleTest ASSERT returns without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(made->Ready());
        made->Idle();
        // The argument is a step, not an index. From no weapon at all a step of 0 lands on the
        // first one.
        made->WieldWeapon(0);
        return made;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // Tells three cases apart: "-" for an empty track, "fade" for an entry that is only fading
    // out, and otherwise the animation's name. Without the middle case an attack that was just
    // stopped could not be told from a running one.
    std::string Animation(const game::HeroBehaviour* h, int track) const {
        const engine::TrackPlayback* entry = h->SkeletonAnimator()->Tracks()->Current(track);
        if (entry == nullptr) {
            return "-";
        }
        return entry->IsFadeOut() ? "fade" : entry->AnimationName();
    }
    float SideTimeScale(const game::HeroBehaviour* h) const {
        // Needs an entry on the side track, so call it only after an attack or a reload has
        // started there.
        return h->SkeletonAnimator()->Tracks()->Current(game::UnitBehaviour::SKELETON_SIDE)->TimeScale();
    }
    static constexpr int MAIN = game::UnitBehaviour::SKELETON_MAIN;
    static constexpr int SIDE = game::UnitBehaviour::SKELETON_SIDE;

    static const std::vector<WeaponSetup> kThreeWeapons;

    engine::World world;
    engine::PhysicsWorld2D physics{world};
    GlobalLog log{world};
};

// Tests rely on this order: index 0 is the pistol, 1 the smg and 2 the melee weapon. An attack
// speed of 2 means one attack every 0.5 s, and a total of 0 rounds marks a weapon that does not
// reload.
const std::vector<WeaponSetup> HeroBehaviourTest::kThreeWeapons = {
    {.skin = "pistol", .attackSpeed = 2.0f, .ammoTotal = 6, .reloadTime = 2.0f},
    {.skin = "smg", .attackSpeed = 2.0f, .ammoTotal = 30, .reloadTime = 3.0f},
    {.skin = "melee", .attackSpeed = 1.0f, .ammoTotal = 0, .reloadTime = 0.0f}};

// --- Set-up ---------------------------------------------------------------------------------

TEST_F(HeroBehaviourTest, ConstructBuildsTheRecordAndPutsTheWeaponsAway) {
    game::HeroBehaviour* hero = MakeHero(world, {.weapons = kThreeWeapons});
    Frames(1);
    EXPECT_FALSE(hero->Ready()) << "ready is told on a later frame, never inside Construct";
    EXPECT_EQ(hero->Facing(), game::GameConstants::ACTOR_FACING::RIGHT);
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 500.0f);
    EXPECT_EQ(hero->Attribute()->attackTargets,
              (game::TargetCategory{game::TargetCategory::FLAGS::GROUND,
                                    game::TargetCategory::FLAGS::ENEMY,
                                    game::TargetCategory::FLAGS::ALIVE}));
    ASSERT_EQ(hero->Weapons().size(), 3u);
    // Until something is wielded no weapon may be visible, which fits the index of -1 below.
    for (const auto& weapon : hero->Weapons()) {
        EXPECT_FALSE(weapon.Get()->Owner()->IsActiveSelf());
    }
    EXPECT_FALSE(hero->HaveWeapon());
    EXPECT_EQ(hero->NextWeaponIndex(), -1);
    Frames(1);
    EXPECT_TRUE(hero->Ready());
}

TEST_F(HeroBehaviourTest, ATemplateWithoutItsReloadSaysSo) {
    // The capture must exist before the hero is made, or the error would go by unheard.
    // ElementsAre compares the whole list, so a second error fails the test too.
    testing_support::LogCapture capture;
    MakeHero(world, {.withReload = false});
    Frames(1);
    EXPECT_THAT(capture.Errors(),
                ElementsAre("Hero has no WeaponReloadAbilityBehaviour at Abilities/Reload"));
}

// --- Weapon switching -----------------------------------------------------------------------

struct WieldCase {
    int32_t from;
    int32_t step;
    int32_t expected;
};

class WieldWeapon : public HeroBehaviourTest, public testing::WithParamInterface<WieldCase> {};

TEST_P(WieldWeapon, StepsWrapOverTheWeapons) {
    const WieldCase& c = GetParam();
    game::HeroBehaviour* hero = Ready({.weapons = kThreeWeapons});
    // Ready left the hero at index 0, so a step of c.from lands on index c.from.
    hero->WieldWeapon(c.from);
    ASSERT_EQ(hero->WeaponIndex(), c.from);
    // Drops what the first switches told the screen, so the counts below belong to the one switch
    // under test.
    log.seen.clear();
    log.payloads.clear();

    hero->WieldWeapon(c.step);
    EXPECT_EQ(hero->WeaponIndex(), c.expected);
    const game::WeaponAttribute* weapon = hero->CurrentWeapon();
    ASSERT_EQ(weapon, hero->Weapons()[static_cast<size_t>(c.expected)].Get());
    for (const auto& w : hero->Weapons()) {
        EXPECT_EQ(w.Get()->Owner()->IsActiveSelf(), w.Get() == weapon) << w.Get()->skeletonSkin;
    }
    EXPECT_EQ(hero->SkeletonAnimator()->Pose()->SkinName(), weapon->skeletonSkin);
    // There is one reload ability for all weapons, so each switch must give it the new weapon's
    // animation and duration. For the smg that is "smg_reload" and 3 s.
    EXPECT_EQ(hero->ReloadAbility()->castAnimation, weapon->skeletonSkin + "_reload");
    EXPECT_EQ(hero->ReloadAbility()->Cooldown(), weapon->reloadTime);
    // The battle screen hears of the weapon, then of its magazine.
    const auto weaponChanges = log.Changes(4);
    ASSERT_EQ(weaponChanges.size(), 1u);
    EXPECT_EQ(weaponChanges[0][2].AsString(), weapon->skeletonSkin);
    EXPECT_EQ(weaponChanges[0][3].AsBool(), !weapon->IsMelee());
    const auto ammo = log.Changes(3);
    ASSERT_EQ(ammo.size(), 1u);
    EXPECT_EQ(ammo[0][2].AsByte(), weapon->ammoCurrent);
    EXPECT_EQ(ammo[0][3].AsByte(), weapon->ammoTotal);
}

// With three weapons, 0 + 4 wraps to 1 and 0 - 4 wraps to 2. C++ gives -4 % 3 as -1, so a bare
// remainder would be wrong for backward steps. A step of 0 keeps the weapon but still reports it
// and its magazine once.
INSTANTIATE_TEST_SUITE_P(Table, WieldWeapon,
                         testing::Values(WieldCase{0, 1, 1}, WieldCase{2, 1, 0},
                                         WieldCase{0, -1, 2}, WieldCase{1, 0, 1},
                                         WieldCase{1, 2, 0}, WieldCase{0, 4, 1},
                                         WieldCase{0, -4, 2}));

TEST_F(HeroBehaviourTest, TheMuzzleIsTheBoneOfTheWeaponsSkin) {
    game::HeroBehaviour* hero = Ready({.weapons = kThreeWeapons});
    Frames(1);
    const engine::Vec3 at = hero->Owner()->WorldPosition();
    // LaunchOffset is a world position in spite of its name, so the hero's own position is taken
    // off first. The frame before it lets the pose take on the new skin.
    EXPECT_NEAR(hero->LaunchOffset().x - at.x, 0.6f, 1e-5f) << "pistol muzzle";
    hero->WieldWeapon(1);
    Frames(1);
    EXPECT_NEAR(hero->LaunchOffset().x - at.x, 0.8f, 1e-5f) << "smg muzzle";
    hero->WieldWeapon(1);
    Frames(1);
    EXPECT_EQ(hero->LaunchOffset(), at) << "the melee skin has no muzzle bone";
    EXPECT_NEAR(hero->AbilityLaunchOffset().y - at.y, 1.4f, 1e-5f);
}

TEST_F(HeroBehaviourTest, WithoutWeaponsNothingIsWieldedAndTheLogSaysSo) {
    testing_support::LogCapture capture;
    // Ready itself tries to wield a weapon, and that attempt writes the one expected warning.
    game::HeroBehaviour* hero = Ready({.weapons = {}});
    EXPECT_FALSE(hero->HaveWeapon());
    EXPECT_EQ(capture.Messages(engine::Log::Level::WARNING),
              std::vector<std::string>{"Hero has no weapon to wield"});
    hero->WieldWeapon(1);
    hero->Attack();
    Frames(2);
    EXPECT_EQ(hero->AltState(), STATE::IDLE);
    EXPECT_FALSE(hero->CanAttack());
    EXPECT_EQ(hero->AttackRange(), 0.0f);
    EXPECT_EQ(hero->AttackDamage(), 0.0f);
    EXPECT_FLOAT_EQ(hero->WeaponAttackWidth(), 0.3f) << "the contact box's height";
}

// --- Attack cadence and reload --------------------------------------------------------------

TEST_F(HeroBehaviourTest, AttacksRepeatAtTheWeaponsSpeed) {
    game::HeroBehaviour* hero = Ready();
    game::WeaponAttribute* pistol = hero->CurrentWeapon();
    hero->Attack();
    EXPECT_EQ(hero->AltState(), STATE::ATTACK);
    // The interval is 1 / attackSpeed, here 1 / 2 = 0.5 s.
    EXPECT_EQ(hero->TimeNextShot(), 0.5f);
    EXPECT_EQ(Animation(hero, SIDE), "pistol_attack_1");
    EXPECT_EQ(SideTimeScale(hero), 1.0f) << "an attack as long as the interval plays as made";
    EXPECT_EQ(Animation(hero, MAIN), "idle_1") << "the body keeps its own track";

    // The cue lies 0.25 s into the attack, so shots fall at 0.25, 0.75, 1.25 and 1.75 s and six
    // rounds become two. The fifth would come at 2.25 s.
    Frames(16);  // two seconds: four attacks, each firing at its cue
    EXPECT_EQ(pistol->ammoCurrent, 2);
    EXPECT_EQ(hero->AltState(), STATE::ATTACK);

    // The fifth attack has just started; stopped before its cue, it does not strike.
    hero->AttackStop();
    Frames(8);
    EXPECT_EQ(pistol->ammoCurrent, 2);
}

TEST_F(HeroBehaviourTest, AnAttackLongerThanTheIntervalIsSpedUp) {
    game::HeroBehaviour* hero = Ready({.weapons = {{.skin = "smg", .attackSpeed = 2.0f,
                                                    .ammoTotal = 30}}});
    hero->Attack();
    EXPECT_EQ(Animation(hero, SIDE), "smg_attack_1");
    // The attack must fit into 0.5 s, so its 1 s animation plays at double speed. The cue moves
    // with it, and one second still brings two shots: 30 - 2 = 28.
    EXPECT_EQ(SideTimeScale(hero), 2.0f);
    Frames(8);
    EXPECT_EQ(hero->CurrentWeapon()->ammoCurrent, 28);
}

// Moving changes both tracks: the arms take the running variant of the attack and the body walks
// instead of idling.
TEST_F(HeroBehaviourTest, WhileMovingTheRunningAttackPlays) {
    game::HeroBehaviour* hero = Ready();
    hero->MoveToward(Vec3{0.0f, 1.0f, 0.0f});
    hero->Attack();
    EXPECT_EQ(Animation(hero, SIDE), "pistol_attack_run");
    EXPECT_EQ(Animation(hero, MAIN), "walk_shoot");
}

TEST_F(HeroBehaviourTest, AnEmptyMagazineReloadsForTheReloadTimeAndAttackingResumes) {
    game::HeroBehaviour* hero = Ready({.weapons = {{.skin = "pistol", .attackSpeed = 2.0f,
                                                    .ammoTotal = 2, .reloadTime = 2.0f}}});
    game::WeaponAttribute* pistol = hero->CurrentWeapon();
    hero->Attack();
    Frames(8);  // shots at 0.25 s and 0.75 s; the second attack ends with the magazine empty
    EXPECT_EQ(pistol->ammoCurrent, 0);
    EXPECT_TRUE(pistol->NeedReload());
    EXPECT_FALSE(hero->CanAttack());
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown());
    EXPECT_EQ(Animation(hero, SIDE), "pistol_reload");
    EXPECT_EQ(SideTimeScale(hero), 0.5f) << "the 1 s animation lasts the 2 s reload";

    hero->Attack();
    EXPECT_NE(hero->AltState(), STATE::ATTACK) << "no attack while reloading";
    // timeEndCooldown counts down the time left. A full 2 s is 16 frames of 0.125 s, and a frame
    // or so may already have passed. Rounding up gives the frame on which the cooldown ends, so
    // one frame less must still find the magazine empty.
    const int framesLeft = static_cast<int>(std::ceil(hero->ReloadAbility()->timeEndCooldown / FRAME));
    EXPECT_GE(framesLeft, 14);
    Frames(framesLeft - 1);
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown());
    EXPECT_EQ(pistol->ammoCurrent, 0);
    Frames(1);
    EXPECT_FALSE(hero->ReloadAbility()->InCooldown());
    EXPECT_EQ(pistol->ammoCurrent, 2);
    EXPECT_EQ(log.Changes(3).back()[2].AsByte(), 2) << "the screen hears of the full magazine";
    hero->Attack();
    EXPECT_EQ(hero->AltState(), STATE::ATTACK);
    EXPECT_EQ(Animation(hero, SIDE), "pistol_attack_1");
}

TEST_F(HeroBehaviourTest, AnIdleHeroReloadsAnEmptyMagazineByHimself) {
    game::HeroBehaviour* hero = Ready({.weapons = {{.skin = "pistol", .ammoTotal = 2}}});
    // Emptied by hand and with no attack ordered, so only the hero's own frame update can start
    // the reload.
    hero->CurrentWeapon()->ammoCurrent = 0;
    Frames(1);
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown());
    Frames(16);
    EXPECT_EQ(hero->CurrentWeapon()->ammoCurrent, 2);
    EXPECT_EQ(Animation(hero, SIDE), "fade");
}

TEST_F(HeroBehaviourTest, AReloadKeepsRunningAcrossASwitchAndFillsTheWeaponThenInHand) {
    game::HeroBehaviour* hero = Ready({.weapons = kThreeWeapons});
    game::WeaponAttribute* pistol = hero->CurrentWeapon();
    pistol->ammoCurrent = 0;
    Frames(1);
    ASSERT_TRUE(hero->ReloadAbility()->InCooldown());
    // The smg reloads in 3 s, but the cooldown already running is still the pistol's 2 s. That is
    // why 16 frames are enough below, and why the rounds go to the smg, the weapon in hand when it
    // ends.
    hero->WieldWeapon(1);
    EXPECT_EQ(Animation(hero, SIDE), "fade") << "the reload animation is dropped";
    game::WeaponAttribute* smg = hero->CurrentWeapon();
    smg->ammoCurrent = 10;
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown()) << "the cooldown keeps running";
    Frames(16);
    EXPECT_EQ(smg->ammoCurrent, 30);
    EXPECT_EQ(pistol->ammoCurrent, 0);
}

TEST_F(HeroBehaviourTest, MeleeNeverReloads) {
    game::HeroBehaviour* hero = Ready({.weapons = {{.skin = "melee", .attackSpeed = 1.0f,
                                                    .ammoTotal = 0}}});
    hero->Attack();
    // Five seconds, enough for several attacks at one a second. A total of 0 rounds must not be
    // taken for an empty magazine, or the hero would stop to reload.
    Frames(40);
    EXPECT_TRUE(hero->CanAttack());
    EXPECT_FALSE(hero->ReloadAbility()->InCooldown());
}

// --- Damage ---------------------------------------------------------------------------------

TEST_F(HeroBehaviourTest, AttackDamageScalesWithPowerAndLevel) {
    game::HeroBehaviour* hero = Ready({.attackPower = 100.0f});
    // Level 20 multiplies the damage by 1.1 and leaves the attack power itself at 100, as the
    // assertion below confirms.
    hero->SetLevel(20);
    EXPECT_EQ(log.Changes(1).back()[2].AsFloat(), hero->HeroRecord()->hitPoint);
    ASSERT_EQ(hero->HeroRecord()->attackPower, 100.0f);
    float low = 1e9f;
    float high = 0.0f;
    // Each call draws a new value between 66 and about 95.3. Over a span of about 29, two thousand
    // draws all but surely come within 1 of both ends, which is what the last two checks need.
    for (int i = 0; i < 2000; ++i) {
        const float d = hero->AttackDamage();
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_GE(low, 60.0f * 1.1f - 1e-3f);
    EXPECT_LE(high, (100.0f / 1.5f + 20.0f) * 1.1f + 1e-3f);
    EXPECT_LT(low, 60.0f * 1.1f + 1.0f) << "the whole range is drawn";
    EXPECT_GT(high, 86.67f * 1.1f - 1.0f);
}

struct ArmorCase {
    float armor;
    float reduction;
};

// Needs no world or hero, since the curve is a static function of the armour alone.
class ArmorCurve : public testing::TestWithParam<ArmorCase> {};

TEST_P(ArmorCurve, RemovesAShareThatFlattensAndStopsAtThreeQuarters) {
    EXPECT_NEAR(game::HeroBehaviour::ArmorReductionOf(GetParam().armor), GetParam().reduction,
                1e-6f);
}

// Up to 20 a point of armour is worth 1 %. From 20 to 120 a hundred points add only 25 %, and from
// 120 to 420 three hundred points add 30 %. Beyond 420 nothing is added, so 421 and 1000 both give
// 0.75.
INSTANTIATE_TEST_SUITE_P(Table, ArmorCurve,
                         testing::Values(ArmorCase{0, 0}, ArmorCase{10, 0.1f},
                                         ArmorCase{20, 0.2f}, ArmorCase{60, 0.3f},
                                         ArmorCase{120, 0.45f}, ArmorCase{270, 0.6f},
                                         ArmorCase{420, 0.75f}, ArmorCase{421, 0.75f},
                                         ArmorCase{1000, 0.75f}));

struct IntakeCase {
    const char* name;
    float damage;
    float armorRatio;
    bool periodic;
    float removed;
};

void PrintTo(const IntakeCase& c, std::ostream* os) {
    *os << c.name;
}

class HeroIntake : public HeroBehaviourTest, public testing::WithParamInterface<IntakeCase> {};

// Armour 120 takes 45 % off; the record's armour ratio scales that share.
TEST_P(HeroIntake, AppliesTheArmourShareAndTellsEveryone) {
    const IntakeCase& c = GetParam();
    game::HeroBehaviour* hero = Ready({.armor = 120.0f});
    unit_test::FixtureUnit* zombie = unit_test::MakeUnit(world);
    Frames(1);
    std::vector<std::string> heardByAttacker;
    // Listens on the attacker itself, because the blow is told both there and to the whole battle.
    // The handler keeps the address of this local, so the blow must be dispatched before the test
    // body ends.
    struct Ear {
        std::vector<std::string>* out;
        void OnEvent(game::ActorEventData& data) { out->push_back(data.EventName()); }
    } ear{&heardByAttacker};
    zombie->AddEventHandler("DealtDamage", game::ActorBehaviour::Handler::Bind(&ear, &Ear::OnEvent));
    auto hit = c.periodic ? game::ActorDamageEventData::CreateSkillPeriodic(zombie, hero, c.damage)
                          : Hit(zombie, hero, c.damage);
    hit->SetArmorRatio(c.armorRatio);
    hero->DispatchEvent("TakeDamage", *hit);
    EXPECT_EQ(500.0f - hero->HeroRecord()->hitPoint, c.removed);
    EXPECT_EQ(log.Count("DealtDamage"), 1);
    EXPECT_EQ(heardByAttacker.size(), 1u);
    EXPECT_EQ(log.Changes(1).back()[2].AsFloat(), hero->HeroRecord()->hitPoint);
}

// Half pierced means 22.5 % off: 77.5 drops to 77. For a blow of 33, 33 x 0.55 = 18.15 drops to
// 18. Periodic damage skips the armour even at ratio 1.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroIntake,
    testing::Values(IntakeCase{"full_armour", 100, 1, false, 55},
                    IntakeCase{"half_pierced", 100, 0.5f, false, 77},
                    IntakeCase{"fully_pierced", 100, 0, false, 100},
                    IntakeCase{"periodic_ignores_armour", 100, 1, true, 100},
                    IntakeCase{"rounded_down", 33, 1, false, 18}),
    [](const testing::TestParamInfo<IntakeCase>& row) { return std::string(row.param.name); });

TEST_F(HeroBehaviourTest, TheHeroDiesOnceAndIsToldDeadWhenTheFallEnds) {
    game::HeroBehaviour* hero = Ready();
    // More than his 500 hit points, so one blow fells him; the state changes inside the dispatch
    // and hit points stop at 0.
    hero->DispatchEvent("TakeDamage", *Hit(nullptr, hero, 600.0f));
    EXPECT_EQ(hero->State(), STATE::DEATH);
    EXPECT_EQ(hero->AltState(), STATE::DEATH);
    EXPECT_EQ(Animation(hero, MAIN), "dead");
    hero->DispatchEvent("TakeDamage", *Hit(nullptr, hero, 50.0f));
    EXPECT_EQ(log.Count("DealtDamage"), 1) << "a blow on the fallen hero is not dealt";

    // A heal in the same frame does not wake him.
    hero->DispatchEvent("RestoreDamage", *game::ActorDamageEventData::Create(nullptr, hero, 100));
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 0.0f);
    EXPECT_EQ(log.Count("RestoreDamage"), 0);

    // DEATH refuses a return to IDLE or MOVE but must let REMOVE through, or the fallen hero could
    // not be cleared away.
    hero->SetState(STATE::IDLE);
    hero->SetState(STATE::MOVE);
    EXPECT_EQ(hero->State(), STATE::DEATH);
    EXPECT_EQ(log.Count("Death"), 0);
    Frames(5);
    EXPECT_EQ(log.Count("Death"), 1) << "told once, when the fall has played";
    hero->SetState(STATE::REMOVE);
    EXPECT_EQ(hero->State(), STATE::REMOVE);
}

TEST_F(HeroBehaviourTest, HealsAreHalvedWhileBleedingAndStopAtTheMaximum) {
    game::HeroBehaviour* hero = Ready();
    hero->HeroRecord()->hitPoint = 300.0f;
    auto heal = game::ActorDamageEventData::Create(nullptr, hero, 100.0f);
    hero->DispatchEvent("RestoreDamage", *heal);
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 400.0f);
    // The bleed halves what a heal brings: 100 adds 50, from 400 to 450. The last heal of 900
    // still counts 450, which would pass the maximum, so it stops at 500.
    unit_test::IdBuff::ApplyOn(hero, "ST12");
    hero->DispatchEvent("RestoreDamage", *game::ActorDamageEventData::Create(nullptr, hero, 100));
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 450.0f);
    hero->DispatchEvent("RestoreDamage", *game::ActorDamageEventData::Create(nullptr, hero, 900));
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 500.0f);
    EXPECT_EQ(log.Count("RestoreDamage"), 3);
    EXPECT_EQ(log.Changes(6).size(), 1u) << "the bleed's arrival reaches the buff bar";
}

// --- Movement -------------------------------------------------------------------------------

TEST_F(HeroBehaviourTest, TheWalkFollowsTheDirectionOneCallLate) {
    game::HeroBehaviour* hero = Ready();
    hero->MoveToward(Vec3{-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Animation(hero, MAIN), "walk_shoot");
    hero->MoveToward(Vec3{-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Animation(hero, MAIN), "walk_back_shoot");
    hero->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Animation(hero, MAIN), "walk_back_shoot");
    hero->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Animation(hero, MAIN), "walk_shoot");
}

TEST_F(HeroBehaviourTest, MovementStopsAtTheWall) {
    game::HeroBehaviour* hero = Ready();
    game::BuildingBehaviour* wall = MakeWall(world, 100.0f, {1.0f, 0.0f, 0.0f});
    Frames(1);
    wall->RefreshStatus();
    hero->MoveToward(Vec3{1.0f, 0.0f, 0.0f});  // 2 units a second, a quarter per frame
    // Unhindered, eight frames would carry him two units, well past the wall at x = 1. Its near
    // edge is at 0.7 and his contact box reaches 0.2 ahead of him, so he must stop at 0.5 or
    // before.
    Frames(8);
    const float x = hero->Owner()->WorldPosition().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LE(x + 0.2f, 0.7f + 1e-4f) << "the contact box never enters the wall";
    Vec3 normal;
    EXPECT_FALSE(hero->CheckMovable(normal));
    EXPECT_LT(normal.x, 0.0f) << "pushed back toward the hero's side";

    hero->MoveToward(Vec3{0.0f, 1.0f, 0.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(hero->Owner()->WorldPosition().y, 0.5f) << "free to walk along the wall";

    // Far above the wall's 100 hit points, so it falls even after its own reduction.
    wall->DispatchEvent("TakeDamage", *Hit(nullptr, wall, 1000.0f));
    EXPECT_TRUE(hero->CheckMovable(normal)) << "a fallen wall blocks nothing";
    // The variable still held the push from the first call, so this shows that a free path clears
    // it.
    EXPECT_EQ(normal, Vec3{});
    hero->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    Frames(8);
    EXPECT_GT(hero->Owner()->WorldPosition().x, 1.0f);
}

TEST_F(HeroBehaviourTest, ARootedHeroDoesNotWalk) {
    game::HeroBehaviour* hero = Ready();
    unit_test::IdBuff::ApplyOn(hero, "ST02");
    hero->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    // Four frames would move a free hero one unit.
    Frames(4);
    EXPECT_EQ(hero->Owner()->WorldPosition().x, 0.0f);
}

// --- Abilities, buffs, victory --------------------------------------------------------------

TEST_F(HeroBehaviourTest, ACastWindsUpChannelsAndReturnsToIdle) {
    game::HeroBehaviour* hero = Ready();
    CountingAbility* skill = AddAbility(world, hero, "Skill01", 0.25f);
    skill->castAnimation = "cast";
    skill->channelTime = 0.25f;
    // The attack puts an animation on the side track, so the later "fade" shows that the cast
    // ended it.
    hero->Attack();
    hero->CastAbility(skill, static_cast<game::ActorBehaviour*>(hero));
    EXPECT_EQ(hero->State(), STATE::ABILITY);
    EXPECT_EQ(hero->AltState(), STATE::ABILITY);
    EXPECT_FALSE(hero->CanAct()) << "no other order during a cast";
    EXPECT_EQ(Animation(hero, MAIN), "cast");
    EXPECT_EQ(Animation(hero, SIDE), "fade") << "the arms stop attacking";
    // Two frames are the wind-up of 0.25 s, after which the ability strikes once. The next two are
    // its channel time, and only then is he idle and free to act.
    Frames(2);
    EXPECT_EQ(skill->casts, 1);
    Frames(2);
    EXPECT_EQ(hero->State(), STATE::IDLE);
    EXPECT_TRUE(hero->CanAct());
}

TEST_F(HeroBehaviourTest, AStunnedHeroCannotActAndTheBuffBarHearsOfIt) {
    game::HeroBehaviour* hero = Ready();
    unit_test::IdBuff* stun = unit_test::IdBuff::ApplyOn(hero, "ST03");
    EXPECT_FALSE(hero->CanAct());
    EXPECT_FALSE(hero->CanAttack());
    EXPECT_EQ(Animation(hero, MAIN), "stun");
    auto shown = log.Changes(6);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][2].AsString(), "ST03");
    EXPECT_TRUE(shown[0][3].AsBool());
    // Lifting the buff must give back his freedom to act and send a second change for the same
    // slot, this time with false.
    hero->DeApplyBuff(stun);
    EXPECT_TRUE(hero->CanAct());
    EXPECT_FALSE(log.Changes(6).back()[3].AsBool());
}

TEST_F(HeroBehaviourTest, VictoryPosesUntilTheNextRefresh) {
    game::HeroBehaviour* hero = Ready({.weapons = kThreeWeapons});
    hero->Attack();
    // The pose sets both states to NONE, so he takes no orders until a refresh and Idle bring him
    // back.
    hero->IdleVictory();
    EXPECT_EQ(hero->State(), STATE::NONE);
    EXPECT_EQ(hero->AltState(), STATE::NONE);
    EXPECT_EQ(Animation(hero, MAIN), "victory");
    EXPECT_EQ(Animation(hero, SIDE), "fade");
    EXPECT_FALSE(hero->CanAct());

    hero->HeroRecord()->hitPoint = 10.0f;
    // The smg is not in hand here, which shows that the refresh fills the magazines of stowed
    // weapons too.
    hero->Weapons()[1].Get()->ammoCurrent = 0;
    hero->RefreshStatus();
    EXPECT_EQ(hero->HeroRecord()->hitPoint, 500.0f);
    EXPECT_EQ(hero->Weapons()[1].Get()->ammoCurrent, 30);
    // The refresh also puts the weapon away, as after construction, so a weapon has to be wielded
    // again before the next fight.
    EXPECT_EQ(hero->NextWeaponIndex(), -1);
    hero->Idle();
    EXPECT_EQ(Animation(hero, MAIN), "idle_1");
}

}  // namespace
