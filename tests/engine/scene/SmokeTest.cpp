/*
 * Checks that a new World has an active scene without roots.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

TEST(World, StartsWithAnEmptyScene) {
    engine::World world;
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->RootCount(), 0u);
}
