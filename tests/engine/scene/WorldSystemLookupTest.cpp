#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"

namespace {

struct Counter : engine::WorldSystem {
    void OnFramePhase(engine::FramePhase) override {}
};
struct SpecialCounter : Counter {};
struct Other : engine::WorldSystem {
    void OnFramePhase(engine::FramePhase) override {}
};

// Lookups are remembered per type: what a lookup finds must still follow the systems as they
// come and go, and a system must be found as every type it is.
TEST(WorldSystemLookup, FollowsSystemsAsTheyComeAndGo) {
    engine::World world;
    EXPECT_EQ(world.FindSystem<Counter>(), nullptr);

    SpecialCounter special;
    world.AddSystem(&special);
    EXPECT_EQ(world.FindSystem<Counter>(), &special) << "found as its base";
    EXPECT_EQ(world.FindSystem<SpecialCounter>(), &special);
    EXPECT_EQ(world.FindSystem<Other>(), nullptr);

    Counter plain;
    world.AddSystem(&plain);
    EXPECT_EQ(world.FindSystem<Counter>(), &special) << "the first added still comes first";

    world.RemoveSystem(&special);
    EXPECT_EQ(world.FindSystem<Counter>(), &plain) << "a removed system is not remembered";
    EXPECT_EQ(world.FindSystem<SpecialCounter>(), nullptr);

    auto* other = static_cast<Other*>(world.AdoptSystem(std::make_unique<Other>()));
    EXPECT_EQ(world.FindSystem<Other>(), other);
    world.RemoveSystem(&plain);
    EXPECT_EQ(world.FindSystem<Counter>(), nullptr);
    EXPECT_EQ(world.FindSystem<Other>(), other);
}

}  // namespace
