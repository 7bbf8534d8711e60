#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/World.h"

namespace {

// Counts the placement changes its node reports once it watches them.
class PlacementProbe : public engine::Component {
public:
    int changes = 0;

protected:
    void OnCreated() override { Owner()->WatchPlacement(); }
    void OnPlacementChanged() override { ++changes; }
};

TEST(PlacementWatch, ChangesOfTheNodeAndItsAncestorsReachTheWatcher) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("root");
    engine::SceneObject* middle = world.CreateObject("middle", root);
    engine::SceneObject* leaf = world.CreateObject("leaf", middle);
    engine::SceneObject* other = world.CreateObject("other");
    auto* probe = leaf->AddComponent<PlacementProbe>();

    struct Case {
        const char* name;
        std::function<void()> change;
        int reported;
    };
    const Case cases[] = {
        {"own position", [&] { leaf->SetLocalPosition({1, 0, 0}); }, 1},
        {"own world position", [&] { leaf->SetWorldPosition({2, 0, 0}); }, 1},
        {"own angles", [&] { leaf->SetLocalEulerAngles({0, 0, 30}); }, 1},
        {"own world angles", [&] { leaf->SetWorldEulerAngles({0, 0, 60}); }, 1},
        {"own scale", [&] { leaf->SetLocalScale({2, 2, 2}); }, 1},
        {"grandparent position", [&] { root->SetLocalPosition({0, 5, 0}); }, 1},
        {"parent scale", [&] { middle->SetLocalScale({3, 1, 1}); }, 1},
        {"unrelated node", [&] { other->SetLocalPosition({9, 9, 9}); }, 0},
        {"new parent", [&] { leaf->SetParent(other, false); }, 1},
        {"new parent's move", [&] { other->SetLocalPosition({1, 1, 1}); }, 1},
        {"old parent's move", [&] { middle->SetLocalPosition({4, 4, 4}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->changes = 0;
        c.change();
        EXPECT_GE(probe->changes, c.reported);
        if (c.reported == 0) {
            EXPECT_EQ(probe->changes, 0);
        }
    }
}

TEST(ComponentActivation, ComponentBeingDestroyedIsNoLongerActive) {
    engine::World world;
    engine::SceneObject* object = world.CreateObject("object");
    auto* component = object->AddComponent<PlacementProbe>();
    ASSERT_TRUE(component->IsActiveAndEnabled());
    world.Destroy(object);
    EXPECT_FALSE(component->IsActiveAndEnabled());
}

}  // namespace
