/*
 * Checks how a player manager turns control events and ability requests into a hero's walking and
 * casting, and how it reacts to enemies and walls as the world steps. The fixture builds the
 * stick, the hero and his counting abilities before the manager, then steps the world until they
 * are ready. Tests call the manager's two handlers directly, step frames so that casts and scans
 * take place, and read the counters or the manager's state. The timed checks depend on a frame of
 * an eighth of a second.
 */
#include "game/control/PlayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerTrigger.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/actor/ActorFixtures.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/defenders/HeroWallFixtures.h"

namespace {

using namespace hero_wall_test;
using game::AbilityControlPaneBehaviour;
using game::PlayerManager;
using CastType = game::GameConstants::ABILITY_CAST_TYPE;
using Request = AbilityControlPaneBehaviour::AbilityControlEventData;

// An ability that counts its casts of each kind.
class CastCounter : public game::ActorAbilityBehaviour {
public:
    // None of the three overrides calls the base class, so a cast leaves no trace but its counter
    // and, where it has one, its last target or point.
    void Cast() override { ++instant; }
    void CastTarget(game::ActorBehaviour* target) override {
        ++targeted;
        lastTarget = target;
    }
    void CastGround(engine::Vec3 location) override {
        ++ground;
        lastGround = location;
    }
    int instant = 0;
    int targeted = 0;
    int ground = 0;
    game::ActorBehaviour* lastTarget = nullptr;
    engine::Vec3 lastGround;
};

// A hero at the origin with a wall segment ahead, the stick (for its jump button) and the
// player manager, all constructed and ready.
class PlayerManagerTest : public testing::Test {
protected:
    // Builds from the inside out: the jump button before the stick's behaviour, the hero before
    // his abilities, and the manager last, with its hero assigned before the first frame.
    void SetUp() override {
        game::ActorHelpers::Init();
        world.Time().SetFixedStep(FRAME);
        engine::SceneObject* stickNode = world.CreateObject("Stick");
        stickNode->AddComponent<engine::UIRect>();
        stickNode->AddComponent<engine::PointerTrigger>();
        engine::SceneObject* jump = world.CreateObject("ButtonJump", stickNode);
        jump->AddComponent<engine::UIRect>();
        jump->AddComponent<engine::UIImage>();
        jumpButton = jump->AddComponent<engine::UIButton>();
        stick = stickNode->AddComponent<game::QuickControlBehaviour>();
        hero = MakeHero(world);
        // Skill02 is left out on purpose, so that one skill slot has nothing to fill it. The order
        // matters below, where abilities are picked by index.
        for (const char* name : {"Jump", "ItemHeal", "ItemGrenade", "Skill01", "Skill03"}) {
            abilities.push_back(Add(name));
        }
        // Index 2 is ItemGrenade and index 3 is Skill01; a name inserted earlier in the list would
        // shift both.
        abilities[2]->castType = game::ActorAbilityBehaviour::CAST_TYPE::GROUND_TARGET;
        abilities[3]->castType = game::ActorAbilityBehaviour::CAST_TYPE::GROUND_TARGET;
        engine::SceneObject* player = world.CreateObject("Player1");
        manager = player->AddComponent<PlayerManager>();
        manager->hero = hero;
        // The hero gets two frames to become ready before he is handed his first weapon.
        Frames(2);
        hero->WieldWeapon(0);
    }
    // The object's name and the ability's id are the same text, because Ability looks up the
    // object while Request passes the id. The new object goes under the hero's "Abilities" node,
    // which must already exist.
    CastCounter* Add(const std::string& name) {
        engine::SceneObject* node = world.CreateObject(name, hero->Owner()->FindChild("Abilities"));
        auto* ability = node->AddComponent<CastCounter>();
        ability->abilityId = name;
        // Without a casting time, one frame after a request is enough for the counter to show it.
        ability->castingTime = game::ActorAbilityBehaviour::CAST_AT_ONCE;
        return ability;
    }
    // The name must be one of those made in SetUp: the object found is used without a null check.
    CastCounter* Ability(const char* name) const {
        return hero->Owner()->Find(std::string("Abilities/") + name)->FindComponent<CastCounter>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // Goes straight to the manager's handler, with no pane in between. The target is left null, so
    // only the id, the type and the point differ between tests.
    void Request(const std::string& id, CastType type, engine::Vec3 at = {}) {
        manager->AbilityCastEventHandler({id, type, nullptr, at});
    }
    // A zombie standing at `at`, with a trigger circle on the actor layer.
    engine::SceneObject* Enemy(engine::Vec3 at) {
        actor_test::FixtureActor* actor =
            actor_test::MakeActor(world, {.name = "Zombie", .position = at});
        actor_test::AddActorCircle(*actor);
        return actor->Owner();
    }
    // The first value is the name of the event and the rest are its numbers, as in Move, angle,
    // strength.
    void Control(std::vector<game::EventValue> evt) { manager->ControlEventHandler(evt); }

    // Declared before the physics and the log, which are built on it, and so destroyed after them.
    engine::World world;
    engine::PhysicsWorld2D physics{world};
    GlobalLog log{world};
    engine::UIButton* jumpButton = nullptr;
    game::QuickControlBehaviour* stick = nullptr;
    game::HeroBehaviour* hero = nullptr;
    // In the order of the names in SetUp; the objects belong to the world.
    std::vector<CastCounter*> abilities;
    PlayerManager* manager = nullptr;
};

TEST_F(PlayerManagerTest, TheReadyHeroGivesItsAbilitiesAndMissingSkillsStayEmpty) {
    EXPECT_EQ(manager->abiReload.Get(), hero->ReloadAbility());
    EXPECT_EQ(manager->abiJump.Get(), Ability("Jump"));
    EXPECT_EQ(manager->abiHeal.Get(), Ability("ItemHeal"));
    EXPECT_EQ(manager->abiGrenade.Get(), Ability("ItemGrenade"));
    EXPECT_EQ(manager->abiMains[0].Get(), Ability("Skill01"));
    // The missing Skill02 leaves its own slot empty; Skill03 stays in the third slot instead of
    // moving up.
    EXPECT_EQ(manager->abiMains[1].Get(), nullptr);
    EXPECT_EQ(manager->abiMains[2].Get(), Ability("Skill03"));
    EXPECT_EQ(manager->heroAtr.Get(), hero->HeroRecord());
}

TEST_F(PlayerManagerTest, MoveWalksAtTheStrengthAndStopOnlyStopsAMovingHero) {
    // A Stop that comes before any Move must leave the standing hero as he is.
    Control({game::EventValue("Stop")});
    EXPECT_FALSE(manager->MoveWithAnalog());
    EXPECT_FALSE(hero->IsMoving());

    // Angle 0 is to the right, and the strength of 0.5 becomes the hero's speed factor unchanged.
    Control({game::EventValue("Move"), game::EventValue(0.0f), game::EventValue(0.5f)});
    EXPECT_TRUE(manager->MoveWithAnalog());
    EXPECT_FLOAT_EQ(hero->TotalMovespeedFactor(), 0.5f);
    EXPECT_TRUE(hero->IsMoving());

    Control({game::EventValue("Stop")});
    EXPECT_FALSE(manager->MoveWithAnalog());
    EXPECT_FALSE(hero->IsMoving());

    Control({game::EventValue(3.0f)});  // not a name: ignored
    Control({game::EventValue("Dance")});
    EXPECT_FALSE(hero->IsMoving());
}

// Instant requests, each id alone; the charge test guards against casting an empty item.
struct InstantCase {
    const char* name;
    const char* id;
    // A maximum of 0 marks an ability that does not use charges: 0 of 0 still casts, while 0 of 3
    // is refused.
    uint8_t maximumCharges;
    uint8_t currentCharges;
    // Written to timeEndCooldown as it stands; 0 means ready.
    float cooldownLeft;
    int instantCasts;
};

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class InstantRequests : public PlayerManagerTest,
                        public testing::WithParamInterface<InstantCase> {};

TEST_P(InstantRequests, CastWhenReadyAndCharged) {
    const InstantCase& c = GetParam();
    CastCounter* ability = Ability(c.id);
    ability->maximumCharges = c.maximumCharges;
    ability->currentCharges = c.currentCharges;
    ability->timeEndCooldown = c.cooldownLeft;
    Request(c.id, CastType::INSTANT);
    Frames(1);
    EXPECT_EQ(ability->instant, c.instantCasts);
    EXPECT_EQ(ability->currentCharges, c.currentCharges) << "the manager never spends charges";
}

// Skill01 is set to GROUND_TARGET in SetUp, yet an INSTANT request reaches its instant cast: the
// type in the request decides which kind of cast is made.
INSTANTIATE_TEST_SUITE_P(
    PlayerManager, InstantRequests,
    testing::Values(InstantCase{"HealReady", "ItemHeal", 0, 0, 0.0f, 1},
                    InstantCase{"HealCharged", "ItemHeal", 3, 2, 0.0f, 1},
                    InstantCase{"HealWithoutCharge", "ItemHeal", 3, 0, 0.0f, 0},
                    InstantCase{"HealCooling", "ItemHeal", 0, 0, 2.0f, 0},
                    InstantCase{"SkillReady", "Skill01", 0, 0, 0.0f, 1},
                    InstantCase{"SkillWithoutCharge", "Skill03", 2, 0, 0.0f, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerManagerTest, UnknownIdsAndTargetRequestsDoNothing) {
    Request("Nothing", CastType::INSTANT);
    Request("ItemHeal", CastType::TARGET);
    Request("Skill01", CastType::TARGET);
    Frames(1);
    // Looks at every ability and every kind of cast, so a request that lands on the wrong one is
    // caught as well.
    for (CastCounter* ability : abilities) {
        EXPECT_EQ(ability->instant + ability->targeted + ability->ground, 0)
            << ability->Owner()->Name();
    }
}

TEST_F(PlayerManagerTest, AreaRequestsThrowTheGrenadeAndCastSkillsAtThePoint) {
    Request("ItemGrenade", CastType::AREA, {3.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Ability("ItemGrenade")->ground, 1);
    EXPECT_FLOAT_EQ(Ability("ItemGrenade")->lastGround.x, 3.0f);

    // With room for 2 charges and none left, the same request is refused and the count stays at 1.
    Ability("ItemGrenade")->maximumCharges = 2;
    Ability("ItemGrenade")->currentCharges = 0;
    Request("ItemGrenade", CastType::AREA, {3.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Ability("ItemGrenade")->ground, 1) << "no grenade left";
}

TEST_F(PlayerManagerTest, ReloadIsRefusedOnAnEmptyMagazineThatTheHeroReloadsHimself) {
    game::WeaponAttribute* weapon = hero->CurrentWeapon();
    weapon->ammoCurrent = 0;
    const std::string id = hero->ReloadAbility()->abilityId;
    Request(id, CastType::INSTANT);
    // Read before any frame passes, because the hero reloads an empty magazine himself and a step
    // could hide whose reload it was.
    EXPECT_NE(hero->ReloadAbility()->transition, 1) << "no cast from the button";

    weapon->ammoCurrent = 2;
    Request(id, CastType::INSTANT);
    Frames(1);
    // The reload ability is the hero's own and not a CastCounter, so its cooldown serves as the
    // sign that it was cast.
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown()) << "a part-empty magazine reloads";
}

TEST_F(PlayerManagerTest, NothingIsOrderedWhileTheHeroCannotAct) {
    hero->HeroRecord()->hitPoint = 0.0f;
    hero->Die();
    // Both orders arrive before the next frame, so the handlers have to turn them down themselves;
    // the manager is checked for having switched itself off only after that frame.
    Request("ItemHeal", CastType::INSTANT);
    Control({game::EventValue("Move"), game::EventValue(0.0f), game::EventValue(1.0f)});
    EXPECT_EQ(Ability("ItemHeal")->instant, 0);
    EXPECT_FALSE(manager->MoveWithAnalog());
    Frames(1);
    EXPECT_FALSE(manager->IsEnabled()) << "a dead hero's manager switches itself off";
}

// Automatic fire: a dummy enemy in the weapon's reach to the right starts the attack, none
// there stops it; an enemy behind the hero is never shot at.
struct FireCase {
    const char* name;
    float enemyX;  // 0: no enemy
    bool attacking;
};

class AutomaticFire : public PlayerManagerTest, public testing::WithParamInterface<FireCase> {};

TEST_P(AutomaticFire, FollowsTheScanToTheRight) {
    const FireCase& c = GetParam();
    // An x of 0 stands for no enemy, so a case cannot place one exactly on the hero.
    engine::SceneObject* enemy = c.enemyX != 0.0f ? Enemy({c.enemyX, 0.0f, 0.0f}) : nullptr;
    Frames(3);
    EXPECT_EQ(hero->IsAttacking(), c.attacking);
    if (c.attacking) {
        // The enemy is not null here, since each case that expects an attack also places one.
        world.Destroy(enemy);
        Frames(2);
        EXPECT_FALSE(hero->IsAttacking()) << "the target gone, the hero stops";
    }
}

// The reach ends somewhere between 5 and 12. The enemy at -4 is nearer than the one at 5 and is
// still ignored, so the side decides and not the distance alone.
INSTANTIATE_TEST_SUITE_P(PlayerManager, AutomaticFire,
                         testing::Values(FireCase{"NoEnemy", 0.0f, false},
                                         FireCase{"EnemyInReach", 5.0f, true},
                                         FireCase{"EnemyBeyondReach", 12.0f, false},
                                         FireCase{"EnemyBehind", -4.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The wall counts as beside the hero while its footprint lies within 1.25 of his half widths
// (0.2 x 1.25 = 0.25) of his position.
struct WallCase {
    const char* name;
    float gapFromCentre;  // from the hero's position to the wall's footprint
    bool beside;
};

class WallDetection : public PlayerManagerTest, public testing::WithParamInterface<WallCase> {};

TEST_P(WallDetection, OffersTheRepairAndCountsDownTheJump) {
    const WallCase& c = GetParam();
    // The wall's position is its centre and its footprint starts 0.3 before it, so a gap of 0.2
    // puts the centre at 0.5.
    game::BuildingBehaviour* wall = MakeWall(world, 100.0f, {c.gapFromCentre + 0.3f, 0.0f, 0.0f});
    Frames(3);
    // The link is kept on both sides: the manager knows the wall and the wall knows the hero, and
    // both must be null when he is out of reach.
    EXPECT_EQ(manager->NearbyWall(), c.beside ? wall : nullptr);
    EXPECT_EQ(wall->NearbyHero(), c.beside ? hero : nullptr);
}

// The gaps 0.249 and 0.252 lie on either side of the limit of 0.25, so a small change in the reach
// makes one of them fail.
INSTANTIATE_TEST_SUITE_P(PlayerManager, WallDetection,
                         testing::Values(WallCase{"Touching", 0.2f, true},
                                         WallCase{"JustWithinTheReach", 0.249f, true},
                                         WallCase{"JustBeyond", 0.252f, false},
                                         WallCase{"FarAway", 2.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The walls are looked up once and again only when actors come or go: one raised while he is
// already checking must be found, and one destroyed must be let go.
TEST_F(PlayerManagerTest, AWallRaisedOrDestroyedDuringTheBattleIsFollowed) {
    // The footprint begins at 2.7, far outside the limit of 0.25, but the wall is already there
    // when the manager first looks.
    game::BuildingBehaviour* far = MakeWall(world, 100.0f, {3.0f, 0.0f, 0.0f});
    Frames(3);
    ASSERT_EQ(manager->NearbyWall(), nullptr);

    // A centre at 0.45 leaves a gap of 0.15, which is within reach.
    game::BuildingBehaviour* wall = MakeWall(world, 100.0f, {0.45f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(manager->NearbyWall(), wall);

    world.Destroy(wall->Owner());
    Frames(2);
    EXPECT_EQ(manager->NearbyWall(), nullptr);
    // Only a position changes here, so the gap must be measured from where the wall stands now and
    // not from where it stood when it was looked up.
    far->Owner()->SetLocalPosition({0.45f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(manager->NearbyWall(), far) << "the wall that stayed comes to him";
}

TEST_F(PlayerManagerTest, TheJumpButtonTurnsOnHalfASecondAfterReachingTheWallAndOffOnLeaving) {
    // Switched off by hand, so that the later change to usable can only come from the countdown.
    jumpButton->SetInteractable(false);
    game::BuildingBehaviour* wall = MakeWall(world, 100.0f, {0.45f, 0.0f, 0.0f});
    Frames(1);  // reached: the first eighth of a second beside it
    ASSERT_EQ(manager->NearbyWall(), wall);
    // The frame that finds the wall already counts: 0.5 - 0.125 leaves 0.375.
    EXPECT_FLOAT_EQ(manager->TimeEnableJump(), 0.375f);
    // Three frames beside the wall make 0.375 s, one frame short of the half second.
    Frames(2);  // 0.375 s
    EXPECT_FALSE(jumpButton->Interactable());
    Frames(1);  // 0.5 s
    EXPECT_TRUE(jumpButton->Interactable());

    // Moves the hero instead of the wall. The gap grows to 3.15, and a single frame must withdraw
    // both links and the button.
    hero->Owner()->SetLocalPosition({-3.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(manager->NearbyWall(), nullptr);
    EXPECT_EQ(wall->NearbyHero(), nullptr) << "the repair offer is withdrawn";
    EXPECT_FALSE(jumpButton->Interactable());

    hero->Owner()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Three frames again make 0.375 s. If the countdown had gone on from where it was, the button
    // would already be usable.
    Frames(3);
    EXPECT_FALSE(jumpButton->Interactable()) << "coming back restarts the half second";
    Frames(1);
    EXPECT_TRUE(jumpButton->Interactable());
}

TEST_F(PlayerManagerTest, JumpGoesOverTheWallBesideTheHeroOnly) {
    // Jump needs a wall as its target, so without one the event casts nothing.
    Control({game::EventValue("Jump")});
    EXPECT_EQ(Ability("Jump")->targeted, 0) << "no wall near";

    game::BuildingBehaviour* wall = MakeWall(world, 100.0f, {0.45f, 0.0f, 0.0f});
    Frames(2);
    Control({game::EventValue("Jump")});
    Frames(1);
    EXPECT_EQ(Ability("Jump")->targeted, 1);
    EXPECT_EQ(Ability("Jump")->lastTarget, wall);

    Ability("Jump")->timeEndCooldown = 3.0f;
    // Tries both ways to jump, the control event and the ability request; the cooldown has to stop
    // each of them for the count to stay at 1.
    Control({game::EventValue("Jump")});
    Request("Jump", CastType::INSTANT);
    Frames(1);
    EXPECT_EQ(Ability("Jump")->targeted, 1) << "cooling down";
}

TEST_F(PlayerManagerTest, EnemiesInTheContactBoxCrowdTheHero) {
    // A frame without enemies comes first, so that the later true is known to come from the
    // zombie.
    Frames(1);
    EXPECT_FALSE(hero->IsInCrowd());
    Enemy({0.1f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(hero->IsInCrowd());
}

}  // namespace
