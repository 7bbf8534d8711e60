/*
 * Loads a real template from the source tree's asset folder and checks the result across scene,
 * rendering and physics. The prototype is instantiated into the world, moved, and then found again
 * by a physics query.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/app/WorldData.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"

namespace {

// The templates of the source tree's assets, loaded as the game loads them.
class ShippedTemplates : public ::testing::Test {
protected:
    // Declaration order matters: the render and physics systems take the world, and the data
    // loader also takes the physics layers, so each must be constructed after what it uses.
    engine::World world;
    engine::RenderSystem render{world};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS)};
};

TEST_F(ShippedTemplates, WallSegmentStandsOnTheActorLayerWithItsPicture) {
    engine::SceneObject* prototype = data.Templates().Load("wall_segment.json");
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    engine::SceneObject* wall = world.Instantiate(*prototype);
    ASSERT_NE(wall, nullptr);
    wall->SetLocalPosition({-4, 1, 0});
    EXPECT_EQ(wall->Layer(), engine::PhysicsLayers::ACTOR);
    const auto* sprite = wall->FindComponent<engine::SpriteDrawable>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_EQ(sprite->SortingLayer(), "Actor");
    // The collider covers the picture, which stands on the node.
    const auto* box = wall->FindComponent<engine::ColliderBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->WorldBounds().min, sprite->WorldBounds().min);
    EXPECT_EQ(box->WorldBounds().max, sprite->WorldBounds().max);
    // The query point lies one unit above the node at (-4, 1), so the collider must reach up
    // there. Four slots leave room for an unexpected second hit to show in the count. No world
    // step runs in between.
    std::array<engine::Collider*, 4> found{};
    const size_t count = physics.CollidersInCircle(
        {-4, 2}, 0.1f, engine::LayerBit(engine::PhysicsLayers::ACTOR), found);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(found[0], box);
}

}  // namespace
