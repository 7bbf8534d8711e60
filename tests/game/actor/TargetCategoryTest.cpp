/*
 * Checks which source and target pairs a TargetCategory accepts, and how ActorHelpers stores
 * alliances between owners. The fixture tests build five actors in one World, step it once, and
 * then run categories through Check. The alliance tests use no actors: they create a World, call
 * Init and ask about pairs of owner names. ActorHelpers takes no World argument, so its calls act
 * on the current World, which means a World must exist before Init, and Init must run before the
 * standard alliances can be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorFixtures.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/TargetCategory.h"
#include "game/core/GameConstants.h"

namespace {

using namespace actor_test;
using game::ActorHelpers;
using game::TargetCategory;

// A small battlefield: the hero and two walls on the player's side, zombies on the other.
class TargetCategoryTest : public ::testing::Test {
protected:
    // The world member already exists here, so Init fills the alliances of this test's own World.
    // Without it the rows that expect the neutral wall to be allied would fail.
    void SetUp() override {
        ActorHelpers::Init();
        hero = MakeActor(world, {"hero", "player-1", Flag::GROUND});
        wallOwn = MakeActor(world, {"wall", "player-1", Flag::BUILDING});
        wallNeutral = MakeActor(world, {"neutral wall", "neutral", Flag::BUILDING});
        zombie = MakeActor(world, {"zombie", "zombie", Flag::GROUND});
        otherZombie = MakeActor(world, {"other zombie", "zombie", Flag::GROUND});
        world.Step();  // binds the attribute records
    }

    // The actors are created inside this World, and the pointers below only borrow them.
    // GoogleTest builds a new fixture for each test, so changes to an actor do not leak into the
    // next one.
    engine::World world;
    FixtureActor* hero = nullptr;
    FixtureActor* wallOwn = nullptr;
    FixtureActor* wallNeutral = nullptr;
    FixtureActor* zombie = nullptr;
    FixtureActor* otherZombie = nullptr;
};

// source and target are the names given in SetUp, turned into actors when the row runs.
struct CheckCase {
    const char* label;
    TargetCategory category;
    const char* source;
    const char* target;
    bool expected;
};

TEST_F(TargetCategoryTest, StagesOfTheCheck) {
    auto actor = [&](const std::string& name) -> FixtureActor* {
        for (FixtureActor* a : {hero, wallOwn, wallNeutral, zombie, otherZombie}) {
            if (a->Owner()->Name() == name) {
                return a;
            }
        }
        // Reached when a row uses a name that SetUp did not create, so the names in the table must
        // match exactly.
        return nullptr;
    };
    // Each kind of flag is a separate stage and all of them must pass. For the zombie, the other
    // zombie fails ENEMY because the owner is the same, the wall fails GROUND, and the living hero
    // passes all three.
    const TargetCategory zombieAttack{Flag::GROUND, Flag::ENEMY, Flag::ALIVE};
    const TargetCategory wallTarget{Flag::BUILDING, Flag::ALLIED, Flag::ALIVE};
    // ENEMY means a different owner, even an allied one, while ALLIED also covers the same owner.
    // SELF only lifts the ban on the source itself: with ENEMY added, hero against hero still
    // fails at the owner stage.
    const CheckCase cases[] = {
        {"empty category accepts others", TargetCategory::NONE, "hero", "zombie", true},
        {"empty category rejects the source", TargetCategory::NONE, "hero", "hero", false},
        {"SELF alone accepts the source", {Flag::SELF}, "hero", "hero", true},
        {"SELF alone accepts others", {Flag::SELF}, "hero", "zombie", true},
        {"SELF with ENEMY rejects the source", {Flag::SELF, Flag::ENEMY}, "hero", "hero", false},
        {"zombie attack: same-owner zombie", zombieAttack, "zombie", "other zombie", false},
        {"zombie attack: the hero", zombieAttack, "zombie", "hero", true},
        {"zombie attack: the wall is a building", zombieAttack, "zombie", "wall", false},
        {"wall target: own wall", wallTarget, "hero", "wall", true},
        {"wall target: allied neutral wall", wallTarget, "hero", "neutral wall", true},
        {"wall target: a zombie is not a building", wallTarget, "hero", "zombie", false},
        {"ALLIED: an enemy", {Flag::ALLIED}, "zombie", "hero", false},
        {"ENEMY ignores alliances", {Flag::ENEMY}, "hero", "neutral wall", true},
        {"PLAYER_UNIT: same owner", {Flag::PLAYER_UNIT}, "hero", "wall", true},
        {"PLAYER_UNIT: allied is not enough", {Flag::PLAYER_UNIT}, "hero", "neutral wall", false},
        {"ALLIED and ENEMY accept any owner", {Flag::ALLIED, Flag::ENEMY}, "zombie", "hero", true},
        {"two classes: either matches", {Flag::GROUND, Flag::BUILDING}, "zombie", "wall", true},
        {"class mismatch", {Flag::HELPER}, "zombie", "hero", false},
        {"VISIBLE and HIDDEN test nothing", {Flag::VISIBLE, Flag::HIDDEN}, "zombie", "hero", true},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(c.category.Check(actor(c.source), actor(c.target)), c.expected) << c.label;
    }
}

TEST_F(TargetCategoryTest, LifeAndHeightStages) {
    const TargetCategory alive{Flag::ALIVE};
    const TargetCategory dead{Flag::DEATH};
    // Life flags are both required, unlike class flags, where one match is enough. ALIVE with
    // DEATH therefore rejects living and dead targets alike.
    const TargetCategory both{Flag::ALIVE, Flag::DEATH};
    const TargetCategory grounded{Flag::ON_GROUND};

    EXPECT_TRUE(alive.Check(hero, zombie));
    EXPECT_FALSE(dead.Check(hero, zombie));
    EXPECT_FALSE(both.Check(hero, zombie));
    zombie->alive = false;
    EXPECT_FALSE(alive.Check(hero, zombie));
    EXPECT_TRUE(dead.Check(hero, zombie));
    EXPECT_FALSE(both.Check(hero, zombie)) << "nothing is both alive and dead";

    wallOwn->alive = false;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_FALSE((TargetCategory{Flag::BUILDING, Flag::ALLIED, Flag::ALIVE}.Check(hero, wallOwn)))
        << "a collapsed wall";

    // The limit is inclusive: 0.3 still counts as on the ground and 0.31 does not. Heights below
    // zero count as grounded too.
    const struct {
        float height;
        bool onGround;
    } heights[] = {{0.0f, true}, {0.3f, true}, {0.31f, false}, {-1.0f, true}};
    for (const auto& h : heights) {
        otherZombie->flyHeight = h.height;
        EXPECT_EQ(grounded.Check(hero, otherZombie), h.onGround) << "height " << h.height;
    }
}

TEST_F(TargetCategoryTest, MissingActorsOrRecordsBelongToNoClass) {
    const TargetCategory ground{Flag::GROUND};
    EXPECT_FALSE(ground.Check(nullptr, zombie));
    EXPECT_FALSE(ground.Check(zombie, nullptr));

    // An actor without a unit record (a projectile) has no class, but may pass a category
    // without class flags.
    auto* bare = world.CreateObject("bare")->AddComponent<FixtureActor>();
    world.Step();
    // GROUND needs a class and so fails here. ENEMY only asks for a different owner, and
    // SameOwnerAs below confirms that the two do not count as sharing one.
    EXPECT_FALSE(ground.Check(hero, bare));
    EXPECT_TRUE(TargetCategory{Flag::ENEMY}.Check(hero, bare));
    EXPECT_FALSE(hero->SameOwnerAs(bare));
}

TEST_F(TargetCategoryTest, PathingAlliesCategoryStopsAtAlliesOnly) {
    const TargetCategory pathing(game::GameConstants::PATHING_ALLIES_CATEGORY);
    // 582 is 512 + 64 + 4 + 2, so it contains the 514 that GROUND and ALIVE make together.
    EXPECT_EQ(pathing.Flags(), 582);
    EXPECT_TRUE(pathing.Check(zombie, otherZombie));
    EXPECT_FALSE(pathing.Check(zombie, hero));
    EXPECT_TRUE(pathing.Check(hero, wallNeutral));
}

TEST(TargetCategoryFlagsTest, IncludeSharesAnyBit) {
    const TargetCategory category{Flag::GROUND, Flag::ALIVE};
    EXPECT_EQ(category.Flags(), 514);
    EXPECT_TRUE(category.Include(Flag::GROUND));
    EXPECT_FALSE(category.Include(Flag::BUILDING));
    // Include asks for an overlap, not for full containment: 0xFFFF has bits that 514 lacks and
    // still matches, while 0 can overlap nothing.
    EXPECT_TRUE(category.Include(uint16_t{0xFFFF}));
    EXPECT_FALSE(category.Include(uint16_t{0}));
    EXPECT_TRUE(TargetCategory::NONE.IsNone());
    EXPECT_TRUE(TargetCategory{}.IsNone());
    EXPECT_FALSE(category.IsNone());
}

TEST(AllianceMatrixTest, PairsAreDirectionalAndNeverReflexive) {
    engine::World world;
    ActorHelpers::Init();
    ActorHelpers::Init();  // a second call adds nothing new
    // An owner is not its own ally here, so Check has to accept the same owner separately for
    // ALLIED. The pair "player-" and "1|neutral" reads "player-1|neutral" when run together, and
    // must still not be taken for a real pair.
    const struct {
        const char* a;
        const char* b;
        bool allied;
    } cases[] = {
        {"player-1", "neutral", true},
        {"neutral", "player-1", true},
        {"player-1", "player-1", false},
        {"neutral", "neutral", false},
        {"player-1", "zombie", false},
        {"player-", "1|neutral", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActorHelpers::IsAllied(c.a, c.b), c.allied) << c.a << " | " << c.b;
    }

    ActorHelpers::SetAllied("fixture-a", "fixture-b", true);
    EXPECT_TRUE(ActorHelpers::IsAllied("fixture-a", "fixture-b"));
    EXPECT_FALSE(ActorHelpers::IsAllied("fixture-b", "fixture-a")) << "one direction only";
    ActorHelpers::SetAllied("fixture-a", "fixture-b", false);
    EXPECT_FALSE(ActorHelpers::IsAllied("fixture-a", "fixture-b"));
}

TEST(AllianceMatrixTest, EachWorldHasItsOwnAlliances) {
    engine::World first;
    ActorHelpers::Init();
    ActorHelpers::SetAllied("fixture-a", "fixture-b", true);
    {
        // While it lives, the second World is the current one and starts without alliances. When
        // the block ends, the first is current again with its entries unchanged.
        engine::World second;
        EXPECT_FALSE(ActorHelpers::IsAllied("player-1", "neutral")) << "nothing before Init";
        EXPECT_FALSE(ActorHelpers::IsAllied("fixture-a", "fixture-b"));
        ActorHelpers::Init();
        EXPECT_TRUE(ActorHelpers::IsAllied("player-1", "neutral"));
    }
    EXPECT_TRUE(ActorHelpers::IsAllied("fixture-a", "fixture-b")) << "the first World's, again";
}

}  // namespace
