#include <gtest/gtest.h>

#include "ZombieFixtures.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ActorRoster.h"
#include "game/zombies/ZombieTargetCache.h"

namespace {

using namespace zombie_test;
using F = game::TargetCategory::FLAGS;

// An upright square scan area.
engine::ConvexShape2D Around(float x, float y, float half = 0.3f) {
    return engine::ConvexShape2D::Box({x, y}, {2.0f * half, 2.0f * half}, 0.0f);
}

struct CacheCase {
    const char* name;
    engine::ConvexShape2D area;
    game::TargetCategory targets;
    bool mayFind;
};

void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

class ZombieTargetCacheTest : public ZombieTest, public testing::WithParamInterface<CacheCase> {};

// The hero stands at the origin with a 0.4 x 0.3 box; the zombie asking is far away, and
// another zombie stands right where the area is: zombies never count.
TEST_P(ZombieTargetCacheTest, SkipsOnlyScansThatCannotFindAnAcceptedEnemy) {
    const CacheCase& c = GetParam();
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    MakeZombie<PlainZombie>(world, {.name = "other", .position = {3.0f, 0.0f, 0.0f}});
    MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(2);
    auto& cache = game::ZombieTargetCache::For(world);
    EXPECT_EQ(cache.MayFind(*zombie, c.area, c.targets), c.mayFind) << c.name;
    EXPECT_EQ(cache.CandidateCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ZombieTargetCacheTest,
    testing::Values(
        CacheCase{"over the hero", Around(0.3f, 0.0f), {F::GROUND, F::ENEMY, F::ALIVE}, true},
        CacheCase{"touching his box edge", Around(0.5f, 0.0f), {F::GROUND, F::ENEMY}, true},
        CacheCase{"beside him", Around(0.6f, 0.0f, 0.05f), {F::GROUND, F::ENEMY}, false},
        CacheCase{"over the other zombie", Around(3.0f, 0.0f), {F::GROUND, F::ENEMY}, false},
        CacheCase{"a category he fails", Around(0.0f, 0.0f), {F::BUILDING, F::ENEMY}, false},
        // With no relation asked the other zombie would be found: only scans for enemies are
        // answered here.
        CacheCase{"zombies not turned away", Around(3.0f, 0.0f), {F::GROUND, F::ALIVE}, true},
        CacheCase{"allies asked", Around(9.0f, 0.0f), {F::GROUND, F::ENEMY, F::ALLIED}, true}));

// The shape form tests the colliders one by one, as the scans would: the hero's box at the
// origin and a second box of his two units to the left leave a gap their joint bounds cover.
TEST_F(ZombieTest, TheTargetCacheTestsScanShapesAgainstEachCollider) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    Dummy* hero = MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    engine::SceneObject* reach = world.CreateObject("Reach", hero->Owner());
    reach->SetLayer(engine::PhysicsLayers::ACTOR);
    reach->SetLocalPosition({-2.0f, 0.0f, 0.0f});
    reach->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
    Frames(2);
    auto& cache = game::ZombieTargetCache::For(world);
    const game::TargetCategory enemies{F::GROUND, F::ENEMY};
    using engine::ConvexShape2D;
    struct Case {
        const char* name;
        ConvexShape2D area;
        bool mayFind;
    };
    // The contact box spans (-0.2, -0.15) to (0.2, 0.15).
    const Case cases[] = {
        {"circle over the box", ConvexShape2D::Circle({0.3f, 0.0f}, 0.2f), true},
        {"circle touching its side", ConvexShape2D::Circle({0.5f, 0.0f}, 0.3f), true},
        {"circle by its corner, bounds overlapping", ConvexShape2D::Circle({0.45f, 0.4f}, 0.3f), false},
        {"circle in the gap", ConvexShape2D::Circle({-1.0f, 0.0f}, 0.5f), false},
        {"circle on the far box", ConvexShape2D::Circle({-2.5f, 0.0f}, 0.4f), true},
        {"melee box in the gap", ConvexShape2D::Box({-1.0f, 0.0f}, {0.5f, 0.4f}, 0.0f), false},
        {"melee box over the edge", ConvexShape2D::Box({0.4f, 0.0f}, {0.5f, 0.4f}, 0.0f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.MayFind(*zombie, c.area, enemies), c.mayFind) << c.name;
    }
    EXPECT_FALSE(cache.MayFind(*zombie, cases[0].area, {F::BUILDING, F::ENEMY}))
        << "a category he fails";
}

TEST_F(ZombieTest, TheTargetCacheStandsAsideForZombiesOfTwoOwners) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    PlainZombie* rival = MakeZombie<PlainZombie>(world, {.name = "rival", .position = {3.0f, 0.0f, 0.0f}});
    rival->Owner()->FindComponent<game::ZombieAttribute>()->ownerId = "other-zombies";
    Frames(2);
    auto& cache = game::ZombieTargetCache::For(world);
    EXPECT_TRUE(cache.MayFind(*zombie, Around(3.0f, 0.0f), {F::GROUND, F::ENEMY, F::ALIVE}));
}

TEST_F(ZombieTest, TheTargetCacheSeesActorsMadeAfterItsFirstFrame) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    auto& cache = game::ZombieTargetCache::For(world);
    EXPECT_FALSE(cache.MayFind(*zombie, Around(0.0f, 0.0f), {F::GROUND, F::ENEMY}));
    MakeDummy(world, "late hero", {0.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(cache.MayFind(*zombie, Around(0.0f, 0.0f), {F::GROUND, F::ENEMY}));
}

// Scans for enemies may pass over the zombies without reading them: every zombie shares the
// asker's owner. Any category that could accept a zombie, a second owner or an actor gone since
// the zombies were counted takes the names back (a new actor could stand at a gone one's
// address); other changes of the world's objects do not.
TEST_F(ZombieTest, TheTargetCacheNamesTheZombiesOnlyWhenEveryScanForEnemiesTurnsThemAway) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    PlainZombie* other =
        MakeZombie<PlainZombie>(world, {.name = "other", .position = {3.0f, 0.0f, 0.0f}});
    MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(2);
    auto& cache = game::ZombieTargetCache::For(world);
    struct Case {
        const char* name;
        game::TargetCategory targets;
        bool named;
    };
    const Case cases[] = {
        {"enemies", {F::GROUND, F::ENEMY, F::ALIVE}, true},
        {"enemies and buildings", {F::GROUND, F::BUILDING, F::ENEMY, F::ALIVE}, true},
        {"enemies or allies", {F::GROUND, F::ENEMY, F::ALLIED}, false},
        {"enemies or own units", {F::GROUND, F::ENEMY, F::PLAYER_UNIT}, false},
        {"no relation asked", {F::GROUND, F::ALIVE}, false},
        {"allies", {F::GROUND, F::ALLIED}, false},
    };
    for (const Case& c : cases) {
        const game::ActorSet* fellows = cache.FellowsTurnedAway(*zombie, c.targets);
        ASSERT_EQ(fellows != nullptr, c.named) << c.name;
        if (fellows != nullptr) {
            EXPECT_EQ(fellows->Size(), 2u) << c.name;
            EXPECT_TRUE(fellows->Contains(zombie) && fellows->Contains(other)) << c.name;
        }
    }
    const game::TargetCategory enemies{F::GROUND, F::ENEMY, F::ALIVE};
    world.CreateObject("Late", zombie->Owner())->AddComponent<engine::ColliderBox>();
    Frames(1);
    EXPECT_NE(cache.FellowsTurnedAway(*zombie, enemies), nullptr) << "a component came";

    PlainZombie* gone = MakeZombie<PlainZombie>(world, {.name = "gone"});
    Frames(2);
    ASSERT_NE(cache.FellowsTurnedAway(*zombie, enemies), nullptr);
    EXPECT_TRUE(cache.FellowsTurnedAway(*zombie, enemies)->Contains(gone)) << "one more";
    game::ActorRoster::Of(world)->NoteGone();
    EXPECT_EQ(cache.FellowsTurnedAway(*zombie, enemies), nullptr) << "an actor went";
    world.Destroy(gone->Owner());
    Frames(1);
    ASSERT_NE(cache.FellowsTurnedAway(*zombie, enemies), nullptr) << "counted again";
    EXPECT_EQ(cache.FellowsTurnedAway(*zombie, enemies)->Size(), 2u) << "without the gone one";

    other->Owner()->FindComponent<game::ZombieAttribute>()->ownerId = "other-zombies";
    Frames(1);
    EXPECT_EQ(cache.FellowsTurnedAway(*zombie, enemies), nullptr) << "two owners";
}

// The answer of a scan that passes over the zombies is the scan's own, also where only the
// first fifty colliders count: a pile of seventy zombies on the hero and the wall, scanned from
// each of them.
TEST_F(ZombieTest, ScansPassingOverTheZombiesFindWhatTheFullScansFind) {
    std::vector<PlainZombie*> pile;
    for (int i = 0; i < 70; ++i) {
        const float x = 0.05f * static_cast<float>(i % 20);
        const float y = 0.1f * static_cast<float>(i / 20);
        pile.push_back(MakeZombie<PlainZombie>(
            world, {.name = "z" + std::to_string(i), .position = {x, y, 0.0f}}));
    }
    MakeDummy(world, "hero", {0.5f, 0.0f, 0.0f});
    MakeDummy(world, "wall", {-0.3f, 0.0f, 0.0f}, F::BUILDING);
    Frames(3);
    auto& cache = game::ZombieTargetCache::For(world);
    const game::TargetCategory targets{F::GROUND, F::BUILDING, F::ENEMY, F::ALIVE};
    const game::ActorSet* fellows = cache.FellowsTurnedAway(*pile.front(), targets);
    ASSERT_NE(fellows, nullptr);
    int found = 0;
    for (PlainZombie* zombie : pile) {
        const engine::Vec3 at = zombie->Owner()->WorldPosition();
        std::vector<game::ActorBehaviour*> full;
        std::vector<game::ActorBehaviour*> passing;
        game::ActorHelpers::HitScanCircle(full, zombie, at, 1.0f, targets);
        game::ActorHelpers::HitScanCircle(passing, zombie, at, 1.0f, targets, fellows);
        EXPECT_EQ(passing, full);
        const engine::Collider* box = zombie->BoxMelee();
        game::ActorBehaviour* first = game::ActorHelpers::HitFirstScanCollider(zombie, box, targets);
        EXPECT_EQ(game::ActorHelpers::HitFirstScanCollider(zombie, box, targets, fellows), first);
        full.clear();
        passing.clear();
        game::ActorHelpers::HitScanCollider(full, zombie, box, targets);
        game::ActorHelpers::HitScanCollider(passing, zombie, box, targets, fellows);
        EXPECT_EQ(passing, full);
        found += full.empty() ? 0 : 1;
    }
    EXPECT_GT(found, 0) << "some scans must reach the hero or the wall";
}

}  // namespace

// What the cache keeps between frames (which actors are zombies, which colliders an actor has)
// must not hide what changes without a change of the world's structure (a step, a layer), nor a
// new collider and what it adds.
TEST_F(ZombieTest, TheTargetCacheFollowsTheHeroFromFrameToFrame) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    Dummy* hero = MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    auto& cache = game::ZombieTargetCache::For(world);
    const game::TargetCategory enemies{F::GROUND, F::ENEMY};
    Frames(2);
    ASSERT_TRUE(cache.MayFind(*zombie, Around(0.0f, 0.0f), enemies));

    hero->Owner()->SetLocalPosition({4.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(cache.MayFind(*zombie, Around(0.0f, 0.0f), enemies)) << "moved away";
    EXPECT_TRUE(cache.MayFind(*zombie, Around(4.0f, 0.0f), enemies)) << "moved away";

    engine::SceneObject* contact = hero->Owner()->FindChild("BoxContact");
    contact->SetLayer(engine::PhysicsLayers::DEFAULT);
    Frames(1);
    EXPECT_FALSE(cache.MayFind(*zombie, Around(4.0f, 0.0f), enemies)) << "off the actor layer";
    contact->SetLayer(engine::PhysicsLayers::ACTOR);

    engine::SceneObject* reach = world.CreateObject("Reach", hero->Owner());
    reach->SetLayer(engine::PhysicsLayers::ACTOR);
    reach->SetLocalPosition({-2.0f, 0.0f, 0.0f});
    reach->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
    Frames(1);
    EXPECT_TRUE(cache.MayFind(*zombie, Around(2.0f, 0.0f), enemies)) << "a collider added";
}

// Within a frame the hero may move between two zombies' scans: a skip must hold for where he
// stands at the time of asking, not where he stood at the frame's first scan. An actor made
// since is checked from its first frame on.
TEST_F(ZombieTest, TheTargetCacheAnswersForWhereThingsStandWithinTheFrame) {
    PlainZombie* zombie = Ready({.position = {9.0f, 0.0f, 0.0f}});
    Dummy* hero = MakeDummy(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(2);
    auto& cache = game::ZombieTargetCache::For(world);
    const game::TargetCategory enemies{F::GROUND, F::ENEMY, F::ALIVE};
    const auto scanFinds = [&](float x) {
        std::vector<game::ActorBehaviour*> hits;
        game::ActorHelpers::HitScanCircle(hits, zombie, {x, 0.0f, 0.0f}, 0.3f, enemies);
        return !hits.empty();
    };
    const auto mayFind = [&](float x) {
        return cache.MayFind(*zombie, engine::ConvexShape2D::Circle({x, 0.0f}, 0.3f), enemies);
    };
    ASSERT_TRUE(mayFind(0.0f));

    hero->Owner()->SetLocalPosition({4.0f, 0.0f, 0.0f});
    EXPECT_FALSE(scanFinds(0.0f));
    EXPECT_FALSE(mayFind(0.0f)) << "moved away";
    ASSERT_TRUE(scanFinds(4.0f));
    EXPECT_TRUE(mayFind(4.0f)) << "moved there";

    MakeDummy(world, "second hero", {-4.0f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(scanFinds(-4.0f));
    EXPECT_TRUE(mayFind(-4.0f)) << "made last frame";
}
