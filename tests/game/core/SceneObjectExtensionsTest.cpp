/*
 * Tests helpers that look up components, clear children, shuffle or pick from lists, and compare
 * floats with zero. The list helpers take no random source: they draw from the current World, so
 * the seed given to a World decides their results. Tests for missing components also watch the
 * captured log, because one lookup reports a miss and the other stays silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/BehaviourBase.h"
#include "game/core/SceneObjectExtensions.h"

using engine::SceneObject;
using game::SceneObjectExtensions;

namespace core_test {
// Kept out of the unnamed namespace so that its logged type name reads core_test::Marker.
class Marker : public engine::Component {};
}  // namespace core_test

using core_test::Marker;

namespace {

class SceneObjectExtensionsTest : public ::testing::Test {
protected:
    engine::World world{7};
    core_test::LogCapture log;
};

}  // namespace

TEST_F(SceneObjectExtensionsTest, GetSafeComponentLogsTheTypeAndObjectWhenMissing) {
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* obj = world.CreateObject("Obj", parent);
    EXPECT_EQ(SceneObjectExtensions::GetSafeComponent<Marker>(obj), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "Expected to find component of type core_test::Marker but found none");
    EXPECT_EQ(log.Entries()[0].contextName, "/Parent/Obj");

    auto* marker = obj->AddComponent<Marker>();
    EXPECT_EQ(SceneObjectExtensions::GetSafeComponent<Marker>(obj), marker);
    // Still the one entry from the earlier miss; a successful lookup logs nothing.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(SceneObjectExtensionsTest, GetComponentInHierarchyClimbsToTheNearestCarrier) {
    SceneObject* root = world.CreateObject("Root");
    SceneObject* middle = world.CreateObject("Middle", root);
    SceneObject* leaf = world.CreateObject("Leaf", middle);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInHierarchy<Marker>(leaf), nullptr);
    auto* atRoot = root->AddComponent<Marker>();
    // The search passes the empty middle object and goes on to the root. Once middle has a marker
    // too, the nearer one wins.
    EXPECT_EQ(SceneObjectExtensions::GetComponentInHierarchy<Marker>(leaf), atRoot);
    auto* atMiddle = middle->AddComponent<Marker>();
    EXPECT_EQ(SceneObjectExtensions::GetComponentInHierarchy<Marker>(leaf), atMiddle);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SceneObjectExtensionsTest, ClearChildrensDetachesAtOnceAndDestroysAtFrameEnd) {
    SceneObject* parent = world.CreateObject("Parent");
    // A Ref reads as false once its object is destroyed, so it can still be tested after Step(),
    // when a raw pointer would dangle.
    engine::Ref<SceneObject> a = world.CreateObject("A", parent);
    engine::Ref<SceneObject> b = world.CreateObject("B", parent);
    world.CreateObject("Grandchild", a.Get());
    SceneObjectExtensions::ClearChildrens(parent);
    EXPECT_EQ(parent->ChildCount(), 0u);
    // Both children are already detached but live on until the frame ends, so reading through the
    // reference is still valid here.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(a->IsDestroyRequested());
    world.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Only Parent remains: the detached children are gone, and Grandchild went with A and did not
    // become a root.
    EXPECT_EQ(world.ActiveScene()->RootCount(), 1u);
}

TEST_F(SceneObjectExtensionsTest, ShuffleAlwaysMovesEveryElement) {
    std::vector<int> empty;
    // Lists of zero or one element have nothing to exchange and must come back unchanged.
    SceneObjectExtensions::Shuffle(empty);
    std::vector<int> one{7};
    SceneObjectExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    for (int round = 0; round < 20; ++round) {
        std::vector<int> two{1, 2};
        SceneObjectExtensions::Shuffle(two);
        // Swapping is the only way to move both elements, so every round has the same result.
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
    }
    std::set<std::vector<int>> threes;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> three{0, 1, 2};
        SceneObjectExtensions::Shuffle(three);
        threes.insert(three);
    }
    // Of the six orders of three elements, only these two rotations leave no element in its old
    // place. 200 rounds give both ample chance to appear.
    EXPECT_EQ(threes, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}));
}

TEST_F(SceneObjectExtensionsTest, ShuffleReplaysWithTheSeed) {
    auto shuffled = [](uint64_t seed) {
        // The fixture's world exists as well, but the draws must come from this newer one, or
        // equal seeds would not give equal lists.
        engine::World w(seed);
        std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
        SceneObjectExtensions::Shuffle(list);
        return list;
    };
    EXPECT_EQ(shuffled(3), shuffled(3));
    // Sorting the result shows that no element was lost or doubled.
    std::vector<int> sorted = shuffled(3);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SceneObjectExtensionsTest, RandomElementCoversEveryIndex) {
    const std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    // With 200 draws from three elements, a missing value would point to a wrong index range, such
    // as one that leaves out the last element.
    for (int round = 0; round < 200; ++round) {
        seen.insert(SceneObjectExtensions::RandomElement(list));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    // An empty list gives the element type's zero value, not an error; for pointers that is
    // nullptr.
    EXPECT_EQ(SceneObjectExtensions::RandomElement(std::vector<int>{}), 0);
}

TEST_F(SceneObjectExtensionsTest, FirstElementOfEmptyListIsNothing) {
    EXPECT_EQ(SceneObjectExtensions::FirstElement(std::vector<SceneObject*>{}), nullptr);
    EXPECT_EQ(SceneObjectExtensions::FirstElement(std::vector<int>{4, 5}), 4);
}

TEST(SceneObjectExtensionsNearZero, IsTheOpenIntervalAroundZero) {
    struct Case {
        float number;
        bool nearZero;
    };
    // Both limits are exclusive, so 0.001 itself is not near zero. The values of 3.0e9 lie beyond
    // the range of a 32-bit int and guard against a check that goes through integers. NaN fails
    // every ordered comparison and therefore counts as not near.
    const Case cases[] = {{0.0f, true},          {-0.0f, true},   {0.000999f, true},
                          {-0.000999f, true},    {0.001f, false}, {-0.001f, false},
                          {0.5f, false},         {3.0e9f, false}, {-3.0e9f, false},
                          {std::nanf(""), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SceneObjectExtensions::NearZero(c.number), c.nearZero) << c.number;
    }
}
