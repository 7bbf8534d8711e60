/*
 * Checks two components that write an object's depth, its local z, from its height in the world,
 * so that objects can be ordered by how high they stand. Static sorters measure when they start
 * and when they are activated again, while dynamic ones measure on each frame. The same typed
 * tests run on both classes, which therefore need the same TYPE values and the same type field.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/effects/DepthBehaviour.h"
#include "game/effects/SpriterDepthBehaviour.h"

namespace {

// Both sorters behave alike; every test runs on each.
template <class Sorter>
class DepthSortingTest : public testing::Test {
protected:
    engine::World world;
    engine::SceneObject* map = world.CreateObject("Map");
    engine::SceneObject* node = world.CreateObject("Crate", map);
    Sorter* sorter = nullptr;

    void Make(typename Sorter::TYPE type, float lift) {
        // The raised parent separates world height from local height: the node's 0.5 becomes 1.5
        // in the world. The starting z of 9 matches none of the expected results, so a sorter that
        // writes nothing is noticed.
        map->SetLocalPosition({0.0f, 1.0f, 0.0f});
        node->SetLocalPosition({2.0f, 0.5f, 9.0f});
        world.CreateObject("Translation", node)->SetLocalPosition({0.0f, lift, 0.0f});
        sorter = node->template AddComponent<Sorter>();
        // Chosen before the first step, which is when the tests expect the first measurement.
        sorter->type = type;
    }
    float Z() const { return node->LocalPosition().z; }
};

using Sorters = testing::Types<game::DepthBehaviour, game::SpriterDepthBehaviour>;
TYPED_TEST_SUITE(DepthSortingTest, Sorters);

TYPED_TEST(DepthSortingTest, StaticSorterMeasuresFromTheGroundFirstThenFromItsTranslation) {
    this->Make(TypeParam::TYPE::STATIC, 0.4f);
    this->world.Step();
    EXPECT_FLOAT_EQ(this->Z(), 1.5f);  // construction runs before "Translation" is known
    EXPECT_EQ(this->node->LocalPosition().x, 2.0f);
    EXPECT_EQ(this->node->LocalPosition().y, 0.5f);

    // Setting z to 0 shows whether the sorter writes again.
    this->node->SetLocalPosition({2.0f, 2.0f, 0.0f});
    this->world.Step();
    EXPECT_EQ(this->Z(), 0.0f);  // a static sorter does not follow

    // Activating again measures anew, now with the child's lift taken off: 2.0 + 1.0 - 0.4 = 2.6.
    this->node->SetActive(false);
    this->node->SetActive(true);
    EXPECT_FLOAT_EQ(this->Z(), 2.6f);
}

TYPED_TEST(DepthSortingTest, DynamicSorterFollowsItsHeightEveryFrame) {
    this->Make(TypeParam::TYPE::DYNAMIC, 0.4f);
    this->world.Step();
    // World height 1.5 less the lift of 0.4. After the move below, 0.5 - 0.4 leaves 0.1.
    EXPECT_FLOAT_EQ(this->Z(), 1.1f);
    this->node->SetLocalPosition({2.0f, -0.5f, 0.0f});
    this->world.Step();
    EXPECT_FLOAT_EQ(this->Z(), 0.1f);
}

}  // namespace
