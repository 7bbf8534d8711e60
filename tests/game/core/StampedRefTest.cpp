#include <gtest/gtest.h>

#include "engine/physics/ColliderBox.h"
#include "engine/scene/World.h"
#include "game/core/StampedRef.h"

namespace {

// The link reads as a Ref reads: its target until the target is destroyed, however the world
// changes meanwhile, and empty from then on, also when another object was made in between.
TEST(StampedRef, ReadsItsTargetUntilItIsDestroyedAndEmptyAfter) {
    engine::World world;
    engine::SceneObject* node = world.CreateObject("node");
    auto* box = node->AddComponent<engine::ColliderBox>();
    game::StampedRef<engine::ColliderBox> link = box;
    EXPECT_EQ(link.Get(), box);
    world.CreateObject("other")->AddComponent<engine::ColliderBox>();
    world.Step();
    EXPECT_EQ(link.Get(), box) << "other objects came";

    world.Destroy(node);
    EXPECT_EQ(link.Get(), box) << "destruction only asked for";
    world.Step();
    EXPECT_EQ(link.Get(), nullptr);
    EXPECT_FALSE(link);
}

TEST(StampedRef, FollowsReassignmentAndReset) {
    engine::World world;
    auto* first = world.CreateObject("first")->AddComponent<engine::ColliderBox>();
    auto* second = world.CreateObject("second")->AddComponent<engine::ColliderBox>();
    game::StampedRef<engine::ColliderBox> link;
    EXPECT_EQ(link.Get(), nullptr) << "never set";
    link = first;
    EXPECT_EQ(link.Get(), first);
    link = second;
    EXPECT_EQ(link->Owner()->Name(), "second");
    link.Reset();
    EXPECT_EQ(link.Get(), nullptr);
}

}  // namespace
