/*
 * Runs the shipped projectile pool from its template to a finished flight. Each test copies the
 * pool into the world, steps once, starts Initialize and runs enough frames for the pool to report
 * ready. One test then borrows a projectile for each of five profiles and looks its animation
 * names up in the loaded skeleton. The other launches a bullet and follows it through flight and
 * impact until it is idle again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/app/WorldData.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/frontend/GameComponentTypes.h"

namespace {

using game::ProjectileBehaviour;
using game::ProjectilePool;
using PROFILE = ProjectilePool::PROFILE;

// The projectile pool of the source tree's assets with its two templates and the shipped
// projectile skeleton, loaded and copied as the game does.
class ShippedProjectileTemplates : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the world can be used here. The step
    // of 0.125 s fixes what the frame counts below mean: eight frames are one second.
    ShippedProjectileTemplates() {
        world.Time().SetFixedStep(0.125f);
        world.CreateObject("DynamicObjects");
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }

    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
};

TEST_F(ShippedProjectileTemplates, PoolLendsEveryProfileWithItsAnimations) {
    engine::SceneObject* prototype = data.Templates().Load("projectile_pool.json");
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    engine::SceneObject* copy = world.Instantiate(*prototype);
    ASSERT_NE(copy, nullptr);
    auto* pool = copy->FindComponent<ProjectilePool>();
    ASSERT_NE(pool, nullptr);
    world.Step();
    world.StartRoutine(pool, pool->Initialize());
    // 26 frames of 0.125 s are 3.25 s, just past the 3 s at which the pool first checks whether
    // its projectiles are ready.
    Frames(26);
    ASSERT_TRUE(pool->Ready());
    EXPECT_EQ(pool->IdleCount(0), 16u);
    EXPECT_EQ(pool->IdleCount(1), 6u);
    EXPECT_NE(pool->Container(1)->Child(0)->FindComponent<game::CurveProjectileBehaviour>(),
              nullptr);

    for (PROFILE profile : {PROFILE::BULLET_1, PROFILE::BULLET_2, PROFILE::SHOTGUN_1,
                            PROFILE::GRENADE_1, PROFILE::ROCK}) {
        ProjectileBehaviour* proj = pool->Take(0, profile);
        ASSERT_NE(proj, nullptr);
        const engine::AnimationTracks* tracks = proj->Skeleton()->Tracks();
        ASSERT_NE(tracks, nullptr);
        EXPECT_NE(tracks->FindAnimation(proj->AnimIdle()), nullptr) << proj->AnimIdle();
        // A profile may leave the hit name empty, and then there is nothing to look up. The idle
        // name is checked for all five.
        if (!proj->AnimHit().empty()) {
            EXPECT_NE(tracks->FindAnimation(proj->AnimHit()), nullptr) << proj->AnimHit();
        }
        EXPECT_NE(proj->Shadow(), nullptr);
        // This is the width of a projectile that was taken but not launched. Build data replaces
        // it, as the next test shows with 0.4.
        EXPECT_FLOAT_EQ(proj->HitBoxWidth(), 0.3f);
        pool->Put(proj);
    }
}

TEST_F(ShippedProjectileTemplates, ABulletFliesItsTimeAndComesBackAfterItsImpact) {
    engine::SceneObject* prototype = data.Templates().Load("projectile_pool.json");
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    auto* pool = world.Instantiate(*prototype)->FindComponent<ProjectilePool>();
    world.Step();
    world.StartRoutine(pool, pool->Initialize());
    Frames(26);

    game::ProjectileAttribute::BuildData d;
    d.profile = static_cast<int32_t>(PROFILE::BULLET_1);
    d.scale = 1.0f;
    d.speed = 15.0f;
    d.timeLife = 0.5f;
    d.hitBoxWidth = 0.4f;
    ProjectileBehaviour* proj = pool->Launch(d);
    ASSERT_NE(proj, nullptr);
    EXPECT_FLOAT_EQ(proj->HitBoxWidth(), 0.4f);
    // The life of 0.5 s lasts four frames of 0.125 s, so the fifth frame is past its end and finds
    // the bullet in its impact.
    Frames(5);
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::DEATH);
    // Sixteen more frames give the impact 2 s to play out. Nothing here calls Put, so the
    // projectile must return to the pool by itself for the count to be 16 again.
    Frames(16);
    EXPECT_EQ(proj->State(), ProjectileBehaviour::STATE::NONE) << "back after the impact";
    EXPECT_EQ(pool->IdleCount(0), 16u);
}

}  // namespace
