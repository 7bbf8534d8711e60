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
        bool reaches;
    };
    // clang-format off
    const Case cases[] = {
        {"own position", [&] { leaf->SetLocalPosition({1, 0, 0}); }, true},
        {"own world position", [&] { leaf->SetWorldPosition({2, 0, 0}); }, true},
        {"own angles", [&] { leaf->SetLocalEulerAngles({0, 0, 30}); }, true},
        {"own world angles", [&] { leaf->SetWorldEulerAngles({0, 0, 60}); }, true},
        {"own scale", [&] { leaf->SetLocalScale({2, 2, 2}); }, true},
        {"grandparent position", [&] { root->SetLocalPosition({0, 5, 0}); }, true},
        {"parent scale", [&] { middle->SetLocalScale({3, 1, 1}); }, true},
        {"unrelated node", [&] { other->SetLocalPosition({9, 9, 9}); }, false},
        {"new parent", [&] { leaf->SetParent(other, false); }, true},
        {"new parent's move", [&] { other->SetLocalPosition({1, 1, 1}); }, true},
        {"old parent's move", [&] { middle->SetLocalPosition({4, 4, 4}); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->changes = 0;
        c.change();
        EXPECT_EQ(probe->changes > 0, c.reaches);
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

TEST(PlacementWatch, OnlyRealChangesReachOnlyTheNodesThatWatch) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("root");
    engine::SceneObject* leaf = world.CreateObject("leaf", root);
    auto* watcher = leaf->AddComponent<PlacementProbe>();
    // On the watched node's parent, but never asked to watch.
    struct Bystander : engine::Component {
        int changes = 0;
        void OnPlacementChanged() override { ++changes; }
    };
    auto* bystander = root->AddComponent<Bystander>();
    leaf->SetLocalPosition({1, 2, 0});
    root->SetLocalPosition({3, 0, 0});

    struct Case {
        const char* name;
        std::function<void()> change;
        bool reaches;
    };
    // clang-format off
    const Case cases[] = {
        {"same position again", [&] { leaf->SetLocalPosition({1, 2, 0}); }, false},
        {"same world position again", [&] { leaf->SetWorldPosition({4, 2, 0}); }, false},
        {"parent's same position", [&] { root->SetLocalPosition({3, 0, 0}); }, false},
        {"same scale", [&] { leaf->SetLocalScale({1, 1, 1}); }, false},
        {"same angles", [&] { leaf->SetLocalEulerAngles({0, 0, 0}); }, false},
        {"a turn", [&] { leaf->SetLocalEulerAngles({0, 0, 30}); }, true},
        {"the same turn again", [&] { leaf->SetLocalEulerAngles({0, 0, 30}); }, false},
        {"zero turned negative zero", [&] { leaf->SetLocalPosition({1, 2, -0.0f}); }, true},
        {"a step", [&] { leaf->SetLocalPosition({1.5f, 2, 0}); }, true},
        {"parent's step", [&] { root->SetLocalPosition({3, 1, 0}); }, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->changes = 0;
        c.change();
        EXPECT_EQ(watcher->changes, c.reaches ? 1 : 0);
    }
    EXPECT_EQ(bystander->changes, 0);
}

TEST(PlacementWatch, WatchedChildrenStayRightAsChildrenComeAndGo) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("root");
    engine::SceneObject* first = world.CreateObject("first", root);
    world.CreateObject("quiet", root);
    auto* second = world.CreateObject("second", root)->AddComponent<PlacementProbe>();
    first->AddComponent<PlacementProbe>();
    root->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(second->changes, 1);
    // A watched child goes: the move must still reach the other, and nothing gone.
    world.Destroy(first);
    world.Step();
    root->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(second->changes, 2);
    // A watched node that joins later, deep under a child nobody watched so far.
    engine::SceneObject* quiet = root->FindChild("quiet");
    auto* late = world.CreateObject("late", world.CreateObject("mid", quiet))
                     ->AddComponent<PlacementProbe>();
    root->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(late->changes, 1);
    EXPECT_EQ(second->changes, 3);
}

namespace {

// A watcher whose hook runs `onChange` (which may move nodes or read placements) and keeps
// where its node stood at the last report.
class HookProbe : public engine::Component {
public:
    std::function<void()> onChange;
    engine::Vec3 lastSeen;
    int changes = 0;

protected:
    void OnCreated() override { Owner()->WatchPlacement(); }
    void OnPlacementChanged() override {
        ++changes;
        lastSeen = Owner()->WorldPosition();
        if (onChange) {
            onChange();
        }
    }
};

}  // namespace

// Hooks that move nodes while a change is being reported: every watcher still hears of the
// last change after it happened, and every placement read inside a hook is already current,
// also for nodes the report has not reached yet.
TEST(PlacementWatch, HooksThatMoveNodesDuringTheReport) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("root");
    engine::SceneObject* first = world.CreateObject("first", root);
    engine::SceneObject* second = world.CreateObject("second", root);
    engine::SceneObject* grandchild = world.CreateObject("grandchild", second);
    second->SetLocalPosition({0, 1, 0});
    grandchild->SetLocalPosition({0, 0, 2});
    auto* firstProbe = first->AddComponent<HookProbe>();
    auto* secondProbe = second->AddComponent<HookProbe>();
    auto* deepProbe = grandchild->AddComponent<HookProbe>();
    for (const engine::SceneObject* node : {root, first, second, grandchild}) {
        node->WorldPosition();
    }

    // The first child's hook reads its sibling (not reported yet), moves that sibling, and
    // once moves the root again.
    engine::Vec3 siblingSeen;
    bool movedRootAgain = false;
    firstProbe->onChange = [&] {
        if (movedRootAgain) {
            return;
        }
        siblingSeen = second->WorldPosition();
        second->SetLocalPosition({0, 3, 0});
        movedRootAgain = true;
        root->SetLocalPosition({10, 0, 0});
    };
    root->SetLocalPosition({5, 0, 0});

    EXPECT_TRUE(movedRootAgain);
    EXPECT_EQ(siblingSeen, (engine::Vec3{5, 1, 0}));
    EXPECT_EQ(second->WorldPosition(), (engine::Vec3{10, 3, 0}));
    EXPECT_EQ(grandchild->WorldPosition(), (engine::Vec3{10, 3, 2}));
    EXPECT_EQ(firstProbe->lastSeen, (engine::Vec3{10, 0, 0}));
    EXPECT_EQ(secondProbe->lastSeen, second->WorldPosition());
    EXPECT_EQ(deepProbe->lastSeen, grandchild->WorldPosition());
    EXPECT_GE(secondProbe->changes, 1);
    EXPECT_GE(deepProbe->changes, 1);
}

namespace {

// Asks to hear of its own node's placement changes by name, as a collider does.
class OwnWatchProbe : public engine::Component {
public:
    int changes = 0;

protected:
    void OnCreated() override { Owner()->WatchPlacement(*this); }
    void OnPlacementChanged() override { ++changes; }
};

// Never asks; counts what reaches it anyway.
class Bystander : public engine::Component {
public:
    int changes = 0;

protected:
    void OnPlacementChanged() override { ++changes; }
};

}  // namespace

// Who on a node hears a change, as components ask to watch in their own name or for the
// whole node, and as the one that asked goes.
TEST(PlacementWatch, ComponentsThatWatchInTheirOwnName) {
    struct Case {
        const char* name;
        int ownWatchers;
        bool wholeNodeToo;
        int watcherChanges;
        int bystanderChanges;
    };
    // clang-format off
    const Case cases[] = {
        {"one in its own name", 1, false, 1, 0},
        {"two in their own names", 2, false, 1, 1},
        {"one in its own name and one for the node", 1, true, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::SceneObject* root = world.CreateObject("root");
        engine::SceneObject* leaf = world.CreateObject("leaf", root);
        auto* bystander = leaf->AddComponent<Bystander>();
        std::vector<OwnWatchProbe*> watchers;
        for (int i = 0; i < c.ownWatchers; ++i) {
            watchers.push_back(leaf->AddComponent<OwnWatchProbe>());
        }
        if (c.wholeNodeToo) {
            leaf->AddComponent<PlacementProbe>();
        }
        root->SetLocalPosition({1, 0, 0});
        for (const OwnWatchProbe* watcher : watchers) {
            EXPECT_EQ(watcher->changes, c.watcherChanges);
        }
        EXPECT_EQ(bystander->changes, c.bystanderChanges);
    }
}

TEST(PlacementWatch, TheOnlyWatcherGoingLeavesTheOthersDeaf) {
    engine::World world;
    engine::SceneObject* leaf = world.CreateObject("leaf", world.CreateObject("root"));
    auto* bystander = leaf->AddComponent<Bystander>();
    auto* watcher = leaf->AddComponent<OwnWatchProbe>();
    world.Destroy(watcher);
    world.Step();
    leaf->SetLocalPosition({1, 0, 0});
    leaf->Parent()->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(bystander->changes, 0);
    // A new watcher in its own name hears alone again.
    auto* late = leaf->AddComponent<OwnWatchProbe>();
    leaf->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(late->changes, 1);
    EXPECT_EQ(bystander->changes, 0);
}

// A rotation set from the world may differ in its last bits from what its own angles give:
// setting those angles then stores their rotation, as any other set of the angles would.
TEST(PlacementWatch, AnglesSetAgainAfterAWorldTurnGiveTheirOwnRotation) {
    engine::World world;
    engine::SceneObject* root = world.CreateObject("root");
    engine::SceneObject* leaf = world.CreateObject("leaf", root);
    root->SetLocalEulerAngles({0, 0, 17});
    leaf->SetWorldEulerAngles({0, 0, 61});
    const engine::Vec3 angles = leaf->LocalEulerAngles();
    leaf->SetLocalEulerAngles(angles);
    const engine::Quat expected = engine::Quat::FromEuler(angles);
    EXPECT_EQ(leaf->LocalRotation().w, expected.w);
    EXPECT_EQ(leaf->LocalRotation().z, expected.z);
}
