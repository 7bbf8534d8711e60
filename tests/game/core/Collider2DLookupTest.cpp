/*
 * Checks which collider is picked when an object carries several 2D shapes, and how two shared
 * contact filters are set up. The lookup test adds the shapes in the reverse of their preference
 * order and asks again after each one, so the answer has to change every time a new kind arrives.
 */
#include <gtest/gtest.h>

#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/World.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneObjectExtensions.h"

namespace {

using game::SceneObjectExtensions;

TEST(Collider2DLookupTest, ShapesAreTriedBoxCircleCapsulePolygon) {
    engine::World world;
    engine::SceneObject* node = world.CreateObject("node");
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), nullptr);
    // A null object is a valid argument and gives null, just like an object without colliders.
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(nullptr), nullptr);

    // The polygon ranks last, so it is returned only while no other shape is present.
    auto* polygon = node->AddComponent<engine::ColliderPolygon>();
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), polygon);
    auto* capsule = node->AddComponent<engine::ColliderCapsule>();
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), capsule);
    auto* circle = node->AddComponent<engine::ColliderCircle>();
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), circle);
    auto* box = node->AddComponent<engine::ColliderBox>();
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), box)
        << "a box wins although it was added last";
    node->AddComponent<engine::ColliderBox>();
    EXPECT_EQ(SceneObjectExtensions::GetCollider2DComponent(node), box) << "the first of a kind";
}

TEST(Collider2DLookupTest, ContactFiltersTakeTriggersOnTheirLayers) {
    using engine::LayerBit;
    using engine::PhysicsLayers;
    const engine::ColliderFilter& actor = game::GameConstants::FILTER2D_ACTOR;
    EXPECT_TRUE(actor.useTriggers);
    EXPECT_TRUE(actor.useLayerMask);
    EXPECT_FALSE(actor.useDepth);
    EXPECT_EQ(actor.layerMask, LayerBit(PhysicsLayers::ACTOR));

    const engine::ColliderFilter& pathable = game::GameConstants::FILTER2D_PATHABLE;
    EXPECT_TRUE(pathable.useTriggers);
    // The mask is the OR of three layer bits and is compared as a whole, so an extra layer fails
    // the test as well as a missing one.
    EXPECT_EQ(pathable.layerMask, LayerBit(PhysicsLayers::ACTOR) |
                                      LayerBit(PhysicsLayers::PLATFORM) |
                                      LayerBit(PhysicsLayers::OBSTACLE));
}

}  // namespace
