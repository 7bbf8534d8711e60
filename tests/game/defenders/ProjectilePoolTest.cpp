/*
 * Exercises the pool that lends projectiles, from its filling over several frames to lending,
 * return, growth and refusal. A projectile taken or launched leaves the idle queue of its type,
 * and Put parks it again under the container of that type, whatever it was doing. Launch also
 * hands over build data, which a projectile that is not ready yet keeps until it can start. The
 * tests move time by hand through Frames, so what they expect depends on how many frames have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../audio/GameLogTail.h"
#include "ProjectileFixtures.h"
#include "support/LogCapture.h"

namespace projectile_test {
namespace {

using game::CurveProjectileBehaviour;
using game::ProjectileBehaviour;
using game::ProjectilePool;
using PROFILE = ProjectilePool::PROFILE;

class ProjectilePoolTest : public ProjectileWorld {};

TEST_F(ProjectilePoolTest, CreatesItsProjectilesParkedAndReportsReadyOnceAllAre) {
    engine::SceneObject* holder = world.CreateObject("Holder");
    world.CreateObject("Pool_Type_1", holder);
    world.CreateObject("Pool_Type_2", holder);
    pool = holder->AddComponent<ProjectilePool>();
    // One entry per type, matched by position with the templates below: three projectiles of type
    // 0 and one of type 1.
    pool->initialNumbers = {3, 1};
    pool->templateProjectile = {Load("projectile.json"), Load("projectile_curve.json")};
    world.Step();
    EXPECT_EQ(holder->Name(), "ProjectilePool");
    EXPECT_EQ(holder->OwnerScene(), world.PersistentScene());

    // Initialize is a routine that the world advances, so the pool is counted after a frame and
    // not straight after this call.
    world.StartRoutine(pool, pool->Initialize());
    Frames(1);
    ASSERT_EQ(pool->IdleCount(0), 3u);
    ASSERT_EQ(pool->IdleCount(1), 1u);
    engine::SceneObject* straight = pool->Container(0)->Child(0);
    EXPECT_EQ(straight->LocalPosition(), ProjectilePool::PARKED_POSITION);
    EXPECT_EQ(straight->FindComponent<CurveProjectileBehaviour>(), nullptr);
    EXPECT_NE(pool->Container(1)->Child(0)->FindComponent<CurveProjectileBehaviour>(), nullptr);
    Frames(20);  // all ready long before, but the first check comes after 3 s
    EXPECT_FALSE(pool->Ready());
    Frames(5);
    EXPECT_TRUE(pool->Ready());

    pool->SetID();
    // The name counts from 1 in both parts while the calls count from 0: child 2 of container 0 is
    // Projectile_1_3.
    EXPECT_EQ(pool->Container(0)->Child(2)->Name(), "Projectile_1_3");
    EXPECT_EQ(pool->Container(1)->Child(0)->Name(), "Projectile_2_1");
}

TEST_F(ProjectilePoolTest, DressesEachProfileFromTheTable) {
    struct Case {
        PROFILE profile;
        const char* idle;
        const char* hit;
        bool shadow;
    };
    // The order of the rows matters. Type 0 has a single projectile here and it is put back after
    // each row, so all rows dress the same object and the beam row can expect the names of the
    // rock.
    const Case cases[] = {
        {PROFILE::BULLET_1, "sungluc_idle", "sungluc_hit_001", true},
        {PROFILE::BULLET_2, "tieulien_idle", "tieulien_hit_001", true},
        {PROFILE::SHOTGUN_1, "empty", "", false},
        {PROFILE::GRENADE_1, "luudan_001", "ludan_002", true},
        {PROFILE::ROCK, "rock_idle", "rock_hit", true},
        // The beam keeps what the projectile wore last (the rock, taken just before).
        {PROFILE::BEAM_1, "rock_idle", "rock_hit", true},
    };
    MakePool(1);
    for (const Case& c : cases) {
        ProjectileBehaviour* proj = pool->Take(0, c.profile);
        ASSERT_NE(proj, nullptr);
        EXPECT_EQ(proj->AnimIdle(), c.idle) << static_cast<int>(c.profile);
        EXPECT_EQ(proj->AnimHit(), c.hit) << static_cast<int>(c.profile);
        EXPECT_EQ(proj->HasShadow(), c.shadow) << static_cast<int>(c.profile);
        pool->Put(proj);
    }
}

TEST_F(ProjectilePoolTest, ReturnedProjectilesAreLentAgainInTheOrderTheyCameBack) {
    MakePool(3);
    ProjectileBehaviour* a = pool->Take(0, PROFILE::BULLET_1);
    ProjectileBehaviour* b = pool->Take(0, PROFILE::BULLET_1);
    ProjectileBehaviour* c = pool->Take(0, PROFILE::BULLET_1);
    // The return order b, c, a differs from the lending order a, b, c, so the takes below tell a
    // queue, which lends b first, from a stack, which would lend a first.
    pool->Put(b);
    pool->Put(c);
    pool->Put(a);
    EXPECT_EQ(pool->Take(0, PROFILE::BULLET_1), b);
    EXPECT_EQ(pool->Take(0, PROFILE::BULLET_1), c);
    EXPECT_EQ(pool->Take(0, PROFILE::BULLET_1), a);
}

TEST_F(ProjectilePoolTest, PutTakesAProjectileBackInAnyStateToItsOwnType) {
    MakePool(1);
    ProjectileBehaviour* curved = pool->Launch([this] {
        game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0});
        d.type = 1;
        d.targetPosition = {5, 0, 0};
        return d;
    }());
    Frames(2);
    ASSERT_EQ(curved->State(), ProjectileBehaviour::STATE::MOVE);
    // Put has to end a flight as well: with no further frame run, the object is inactive, back
    // under container 1 and in state NONE.
    pool->Put(curved);
    EXPECT_EQ(pool->IdleCount(1), 1u);
    EXPECT_EQ(pool->IdleCount(0), 1u);
    EXPECT_EQ(curved->Owner()->Parent(), pool->Container(1));
    EXPECT_FALSE(curved->Owner()->IsActiveSelf());
    EXPECT_EQ(curved->State(), ProjectileBehaviour::STATE::NONE);
}

TEST_F(ProjectilePoolTest, AnEmptyPoolGrowsByOneAndLogsTheRunningCount) {
    audio_test::GameLogTail log;
    MakePool(1);
    // This takes the one idle projectile of type 0 and logs nothing. The next two calls find none
    // and add one each, so the logged total runs 1, 2. Type 1 keeps its own total: its first take
    // uses the idle one and its second logs 1.
    pool->Take(0, PROFILE::BULLET_1);
    ProjectileBehaviour* first = pool->Take(0, PROFILE::BULLET_1);
    ProjectileBehaviour* second = pool->Take(0, PROFILE::BULLET_1);
    pool->Take(1, PROFILE::ROCK);
    pool->Take(1, PROFILE::ROCK);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->AddedCount(0), 2);
    EXPECT_EQ(pool->AddedCount(1), 1);
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            "Projectile Pool: No objects of type 0 in pool. Creating new... (total created: 1)",
            "Projectile Pool: No objects of type 0 in pool. Creating new... (total created: 2)",
            "Projectile Pool: No objects of type 1 in pool. Creating new... (total created: "
            "1)"}));
}

// A projectile made on demand is not ready yet: it keeps the data and starts by itself.
TEST_F(ProjectilePoolTest, ANewProjectileLaunchesItselfWhenItBecomesReady) {
    MakePool(0);
    ProjectileBehaviour* proj = pool->Launch(Bullet({2, 1, 0.5f}));
    ASSERT_NE(proj, nullptr);
    EXPECT_FALSE(proj->Ready());
    EXPECT_TRUE(proj->HasAttachedData());
    EXPECT_EQ(proj->AttachedData().position, Vec3(2, 1, 0.5f));
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::NONE);
    Frames(2);  // constructed, then ready and launched ahead of its first tick
    EXPECT_TRUE(proj->Ready());
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::MOVE);
    // The third coordinate of the build position becomes the fly height, not depth: {2, 1, 0.5}
    // gives the local position (2, 1, 0) and a height of 0.5.
    EXPECT_EQ(proj->Owner()->LocalPosition(), Vec3(2, 1, 0));
    EXPECT_FLOAT_EQ(proj->FlyHeight(), 0.5f);
}

TEST_F(ProjectilePoolTest, OnePutBackBeforeItWasEverReadyStillFliesWhenLentAgain) {
    MakePool(0);
    ProjectileBehaviour* proj = pool->Launch(Bullet({2, 1, 0.5f}));
    pool->Put(proj);  // the field is cleared in the same frame
    Frames(2);
    EXPECT_FALSE(proj->Ready());
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::NONE) << "a pooled one stays put";
    // The pool began empty and has made one projectile, so that same one is lent again. It must
    // fly from (4, 1); data left over from the first launch would put it at (2, 1).
    ASSERT_EQ(pool->Launch(Bullet({4, 1, 0.5f})), proj);
    Frames(2);
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::MOVE);
    EXPECT_EQ(proj->Owner()->LocalPosition(), Vec3(4, 1, 0));
}

TEST_F(ProjectilePoolTest, RefusesTypesWithoutAPool) {
    MakePool(1);
    testing_support::LogCapture capture;
    // The types are 0 and 1, so 2 is the first index past the end and -1 lies before the start.
    // Each refusal returns null and logs one error that names the index.
    EXPECT_EQ(pool->Take(2, PROFILE::BULLET_1), nullptr);
    EXPECT_EQ(pool->Take(-1, PROFILE::BULLET_1), nullptr);
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"ProjectilePool: no pool for projectile type 2",
                                        "ProjectilePool: no pool for projectile type -1"}));
}

}  // namespace
}  // namespace projectile_test
