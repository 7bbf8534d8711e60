/*
 * Covers the life of a PhysicsWorld2D against that of its World, and whether its queries follow
 * moving colliders. The first tests build the two by hand, since the order in which they come and
 * go is the point; the later ones use the fixture. Destroyed objects leave at the end of a step,
 * whereas a moved collider must be found at its new place without one.
 */
#include <memory>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(PhysicsWorld2D, IsFoundFromItsWorldAndStaysTheOnlyOne) {
    engine::World world;
    EXPECT_EQ(engine::PhysicsWorld2D::Of(world), nullptr);
    engine::PhysicsWorld2D physics(world);
    EXPECT_EQ(engine::PhysicsWorld2D::Of(world), &physics);
    LogCapture log;
    {
        engine::PhysicsWorld2D second(world);
        // The second physics logs an error and does not take the first one's place; its
        // destruction at the end of this block must not remove the first either.
        EXPECT_EQ(engine::PhysicsWorld2D::Of(world), &physics);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(engine::PhysicsWorld2D::Of(world), &physics);
}

TEST(PhysicsWorld2D, TakesInCollidersEnabledBeforeIt) {
    engine::World world;
    engine::SceneObject* node = world.CreateObject("early");
    node->AddComponent<engine::ColliderCircle>();
    // Deactivated after its collider was added, so the physics built next must pass over it: the
    // count is 1, not 2.
    world.CreateObject("hidden")->AddComponent<engine::ColliderCircle>()->Owner()->SetActive(false);
    engine::PhysicsWorld2D physics(world);
    EXPECT_EQ(physics.ColliderCount(), 1u);
    std::vector<engine::Collider*> out(4);
    EXPECT_EQ(physics.CollidersInCircle({0, 0}, 0.1f, engine::ALL_LAYERS, out), 1u);
}

TEST(PhysicsWorld2D, CollidersOutliveTheirPhysicsSafely) {
    engine::World world;
    // Held by pointer so that it can be destroyed while the world and its colliders live on.
    auto physics = std::make_unique<engine::PhysicsWorld2D>(world);
    engine::SceneObject* a = world.CreateObject("a");
    a->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.trigger = true});
    engine::SceneObject* b = world.CreateObject("b");
    b->AddComponent<engine::ColliderCircle>();
    world.Step();
    physics.reset();
    // Switching off and on, moving and destroying would each concern the physics, so the colliders
    // must cope with its absence here. The bounds read at the end must still be right.
    a->SetActive(false);
    a->SetActive(true);
    b->SetLocalPosition({1, 0, 0});
    world.Destroy(b);
    world.Step();
    EXPECT_EQ(a->FindComponent<engine::Collider>()->WorldBounds().Center(), Vec2(0, 0));
}

TEST_F(PhysicsTest, SceneUnloadEmptiesTheBroadphase) {
    for (int i = 0; i < 20; ++i) {
        Place(Circle({.trigger = i % 2 == 0}), {{0.1f * static_cast<float>(i), 0}});
    }
    world.Step();
    EXPECT_EQ(physics.ColliderCount(), 20u);
    world.CreateScene("next");
    // Destroy only marks the objects while they are being walked; they leave in the Step below,
    // which is why the count is read after it.
    world.ForEachObject([this](engine::SceneObject& o) { world.Destroy(&o); });
    world.Step();
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_TRUE(InCircle({0, 0}, 10).empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {

// A box creeping far in steps shorter than the broadphase margin, then back over its old
// ground: most steps leave its broadphase box alone, and after every step the queries must
// still find it exactly where it stands and nowhere it stood.
TEST_F(PhysicsTest, CreepingColliderIsFoundWhereItStandsAfterEveryStep) {
    engine::Collider* box = Place(Box({.size = {0.4f, 0.4f}}));
    constexpr float kStep = 0.03f;
    float x = 0.0f;
    // No Step runs in here, so the queries themselves must take the latest move into account. The
    // box reaches 0.2 to either side: probes at 0.19 lie inside it, those at 0.25 with radius 0.02
    // stop 0.03 short. Moving right, a box left one step behind would end at x + 0.17 and miss the
    // probe that starts at x + 0.185.
    auto stepTo = [&](float to) {
        x = to;
        box->Owner()->SetLocalPosition({x, 0.0f, 0.0f});
        SCOPED_TRACE(x);
        EXPECT_EQ(InCircle({x + 0.19f, 0.0f}, 0.005f), std::vector<engine::Collider*>{box});
        EXPECT_EQ(InCircle({x - 0.19f, 0.0f}, 0.005f), std::vector<engine::Collider*>{box});
        EXPECT_TRUE(InCircle({x + 0.25f, 0.0f}, 0.02f).empty());
        EXPECT_TRUE(InCircle({x - 0.25f, 0.0f}, 0.02f).empty());
    };
    for (int i = 1; i <= 100; ++i) {
        stepTo(kStep * static_cast<float>(i));
    }
    // Back through the start and on to -3, so the box crosses its old ground and then enters new
    // ground on the other side.
    for (int i = 99; i >= -100; --i) {
        stepTo(kStep * static_cast<float>(i));
    }
}

}  // namespace physics_test
