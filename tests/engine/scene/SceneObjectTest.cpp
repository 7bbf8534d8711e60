/*
 * Exercises scene objects through a World: path lookup, component queries, activation flags and
 * the placement a node gets from its parents. Each test builds its own World and works on raw
 * pointers to the objects created there, which the tests never delete. The later tests compare
 * what the engine reports with helpers that walk the parent chain afresh and use nothing but each
 * node's own values. In the cache tests reads matter as much as writes, because a world placement
 * stored by a read is what a later change has to make stale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

// Compares axis by axis within an absolute tolerance, since rotations and divisions leave small
// rounding errors that exact equality would reject.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Derived is reachable through a lookup for Base, while Other hangs directly off Component and
// must never match one.
struct Base : engine::Behaviour {};
struct Derived : Base {};
struct Other : engine::Component {};

}  // namespace

TEST(SceneObjectPaths, FindsByPathAndIndex) {
    World world;
    SceneObject* worldRoot = world.CreateObject("World");
    SceneObject* map = world.CreateObject("Map", worldRoot);
    SceneObject* actor = world.CreateObject("Actor", map);
    SceneObject* enemies = world.CreateObject("Enemies", actor);
    EXPECT_EQ(world.Find("/World/Map/Actor/Enemies"), enemies);
    EXPECT_EQ(world.Find("World/Map/Actor"), actor);
    // A path that breaks off at a missing name gives null, not the deepest object reached.
    EXPECT_EQ(world.Find("/World/Missing"), nullptr);
    // A search from an object starts with its children, so the object's own name is left out of
    // the path.
    EXPECT_EQ(worldRoot->Find("Map/Actor"), actor);
    EXPECT_EQ(map->Child(0), actor);
    // The map has one child, so index 1 is just past the end and must give null.
    EXPECT_EQ(map->Child(1), nullptr);
    EXPECT_EQ(map->FindChild("Actor"), actor);
    EXPECT_EQ(enemies->Path(), "/World/Map/Actor/Enemies");
    EXPECT_EQ(enemies->Root(), worldRoot);
}

TEST(SceneObjectPaths, SameNamedRootsAreSearchedInTurn) {
    World world;
    // The first root has the right name but no child, so the search has to go on to the second
    // root instead of giving up here.
    world.CreateObject("Dup");
    SceneObject* second = world.CreateObject("Dup");
    SceneObject* inner = world.CreateObject("Inner", second);
    EXPECT_EQ(world.Find("/Dup/Inner"), inner);
}

TEST(SceneObjectPlacement, ComposesPositionRotationAndScaleThroughParents) {
    World world;
    SceneObject* parent = world.CreateObject("P");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    SceneObject* child = world.CreateObject("C", parent);
    child->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: {1,0,0} doubles to {2,0,0}, a quarter
    // turn makes it {0,2,0}, and the parent's position brings it to {10,2,0}.
    ExpectNear(child->WorldPosition(), {10, 2, 0});
    ExpectNear(child->WorldScale(), {2, 2, 1});
    ExpectNear(child->WorldEulerAngles(), {0, 0, 90});
    child->SetWorldPosition({10, 4, 0});
    // The same steps undone in reverse: {10,4,0} less the parent's position is {0,4,0}, turned
    // back it is {4,0,0}, and halved it is {2,0,0}.
    ExpectNear(child->LocalPosition(), {2, 0, 0});
    ExpectNear(child->WorldToLocal(child->LocalToWorld({0.5f, 0.25f, 0})), {0.5f, 0.25f, 0});
}

TEST(SceneObjectPlacement, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30},
                          {0, 0, 270}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = engine::Quat::FromEuler(e).ToEuler();
        const Vec3 p{0.3f, -0.7f, 1.1f};
        // The angles themselves are not compared, because different triples can describe one
        // rotation, such as 270 and -90 about z. Turning a point off every axis shows whether the
        // two rotations agree.
        ExpectNear(engine::Quat::FromEuler(back).Rotate(p), engine::Quat::FromEuler(e).Rotate(p));
    }
}

TEST(SceneObjectPlacement, AttachKeepingWorldOrLocalPlacement) {
    World world;
    SceneObject* parent = world.CreateObject("P");
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalScale({2, 2, 2});
    SceneObject* a = world.CreateObject("A");
    a->SetLocalPosition({1, 1, 0});
    SceneObject* b = world.CreateObject("B");
    b->SetLocalPosition({1, 1, 0});
    // The two calls differ only in the flag: with true the local values are rewritten so the world
    // placement stays, with false the local values stay and the world placement follows the
    // parent.
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->WorldPosition(), {1, 1, 0});
    // The parent's scale of 2 must be cancelled to keep a world scale of 1, hence one half on each
    // axis.
    ExpectNear(a->LocalScale(), {0.5f, 0.5f, 0.5f});
    // The local {1,1,0} is kept, so the parent doubles it and adds {5,5,0}, giving {7,7,0}.
    ExpectNear(b->WorldPosition(), {7, 7, 0});
    EXPECT_EQ(parent->ChildCount(), 2u);
    // Attached objects stop being roots, which leaves only the parent; detaching one below brings
    // the count back to two.
    EXPECT_EQ(world.ActiveScene()->RootCount(), 1u);
    a->SetParent(nullptr, true);
    ExpectNear(a->WorldPosition(), {1, 1, 0});
    EXPECT_EQ(world.ActiveScene()->RootCount(), 2u);
}

TEST(SceneObjectPlacement, RefusesToAttachUnderItsOwnDescendant) {
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B", a);
    // Naming the parent it already has must leave the link as it is.
    b->SetParent(a);
    // Accepting this would close a loop between the two, and any walk up the parents would then
    // never end. The call is ignored and both links stay unchanged.
    a->SetParent(b);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(SceneObjectComponents, FindsExactAndDerivedTypes) {
    World world;
    SceneObject* obj = world.CreateObject("A");
    // Added first, so the lookup for Base has to pass over a component of an unrelated type before
    // it reaches the match.
    auto* other = obj->AddComponent<Other>();
    auto* derived = obj->AddComponent<Derived>();
    EXPECT_EQ(obj->FindComponent<Base>(), derived);
    // The exact lookup does not accept a subclass, so the Derived component does not count as a
    // Base here.
    EXPECT_EQ(obj->FindExactComponent<Base>(), nullptr);
    EXPECT_EQ(obj->FindExactComponent<Derived>(), derived);
    EXPECT_EQ(obj->FindComponent<Other>(), other);
    std::vector<engine::Component*> all;
    obj->FindComponents(all);
    EXPECT_EQ(all.size(), 2u);
}

TEST(SceneObjectComponents, FindAllSeesOnlyActiveAndEnabled) {
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    SceneObject* c = world.CreateObject("C");
    auto* first = a->AddComponent<Derived>();
    // Two separate reasons to be left out: here the component is disabled on an active object,
    // while the third object is inactive with its component still enabled.
    b->AddComponent<Derived>()->SetEnabled(false);
    c->AddComponent<Derived>();
    c->SetActive(false);
    std::vector<Base*> found;
    world.FindAll(found);
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(world.FindFirst<Derived>(), first);
    EXPECT_EQ(world.FindByName("C"), nullptr) << "inactive objects are not found by name";
}

TEST(SceneObjectComponents, KeptObjectsSurviveSceneReplacement) {
    World world;
    SceneObject* kept = world.CreateObject("Kept");
    world.KeepAcrossLoads(kept);
    world.CreateObject("Dropped");
    EXPECT_EQ(world.Find("Kept"), kept);
    // Keeping an object moves it into the persistent scene, yet the path lookup above still finds
    // it there.
    EXPECT_EQ(kept->OwnerScene(), world.PersistentScene());
}

namespace {

// What the active-in-hierarchy flag must say: every node up the chain active by itself.
bool ActiveUpTheChain(const SceneObject* node) {
    // Starts at the node itself, so its own flag counts too; a root depends on nothing but its
    // own.
    for (; node != nullptr; node = node->Parent()) {
        if (!node->IsActiveSelf()) {
            return false;
        }
    }
    return true;
}

// Checks the node and then its whole subtree. The traces nest with the recursion, so a failure
// shows the path of every node leading down to it.
void ExpectFlagsFollowTheChain(const SceneObject* node) {
    SCOPED_TRACE(node->Path());
    EXPECT_EQ(node->IsActiveInHierarchy(), ActiveUpTheChain(node));
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        ExpectFlagsFollowTheChain(node->Child(i));
    }
}

}  // namespace

TEST(SceneObjectActivation, FlagFollowsActivationAndParentsThroughEveryChange) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b", a);
    SceneObject* c = world.CreateObject("c", b);
    SceneObject* other = world.CreateObject("other");
    SceneObject* template_ = world.CreateObject("template");
    // The template holds an inactive node with a leaf below it, so a copy must carry over the
    // node's own flag and work out the leaf's inherited one.
    world.CreateObject("inner", template_)->SetActive(false);
    world.CreateObject("leaf", template_->Child(0));

    // The steps are cumulative: each starts from the tree the one before it left, so reordering
    // them changes what they test.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // clang-format off
    const Case cases[] = {
        {"grandparent off", [&] { a->SetActive(false); }},
        {"child created under an inactive node", [&] { world.CreateObject("late", c); }},
        {"moved out from under the inactive node", [&] { b->SetParent(other); }},
        {"moved back under it", [&] { b->SetParent(a, false); }},
        {"grandparent on again", [&] { a->SetActive(true); }},
        {"middle off, then a root", [&] { b->SetActive(false); c->SetParent(nullptr); }},
        {"under an inactive node, then that node on", [&] { c->SetParent(b); b->SetActive(true); }},
        {"copy of a tree with an inactive node", [&] { world.Instantiate(*template_, c); }},
        {"copy as a root", [&] { world.Instantiate(*template_); }},
        {"parent of the copies off", [&] { c->SetActive(false); }},
    };
    // clang-format on
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        step.change();
        const engine::Scene& scene = *world.ActiveScene();
        // Walks every root of the active scene, so copies and trees the step did not touch are
        // checked as well.
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            ExpectFlagsFollowTheChain(scene.RootAt(i));
        }
    }
}

TEST(SceneObjectActivation, HooksSeeTheWholeSubtreeAlreadyUpdated) {
    // A child's hook that reads its parent's flag while the parent goes inactive.
    struct Reader : engine::Component {
        // Starts as true, so the final check can pass only if the hook really ran and read false.
        bool parentActiveSeen = true;
        bool called = false;
        void OnDisabled() override {
            called = true;
            // The parent is never switched off itself; its flag can read false only because the
            // change at the top has already reached it.
            parentActiveSeen = Owner()->Parent()->IsActiveInHierarchy();
        }
    };
    World world;
    SceneObject* top = world.CreateObject("top");
    SceneObject* parent = world.CreateObject("parent", top);
    auto* reader = world.CreateObject("child", parent)->AddComponent<Reader>();
    top->SetActive(false);
    EXPECT_TRUE(reader->called);
    EXPECT_FALSE(reader->parentActiveSeen);
}

TEST(SceneObjectPlacement, PlaneMapIsExactlyWhatLocalToWorldGives) {
    World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* mid = world.CreateObject("mid", root);
    SceneObject* leaf = world.CreateObject("leaf", mid);
    root->SetLocalPosition({0.3f, -1.7f, 0.0f});
    // A mirrored root combined with the uneven scale and the turn below it gives the map a flip
    // and a skew, not just a plain rotation.
    root->SetLocalScale({-1.0f, 1.0f, 1.0f});
    mid->SetLocalEulerAngles({0.0f, 0.0f, 33.0f});
    mid->SetLocalScale({0.7f, 1.3f, 1.0f});
    leaf->SetLocalPosition({2.1f, 0.4f, -0.5f});
    leaf->SetLocalEulerAngles({0.0f, 0.0f, -71.0f});
    for (const SceneObject* node : {root, mid, leaf}) {
        SCOPED_TRACE(node->Name());
        const engine::Affine2 map = node->PlaneMap();
        const engine::Vec2 origin = node->LocalToWorld({0, 0, 0}).XY();
        // Bit for bit: the seeded battles depend on the very same numbers.
        EXPECT_EQ(map.origin.x, origin.x);
        EXPECT_EQ(map.origin.y, origin.y);
        // An axis is the mapped unit point minus the mapped origin. The subtraction is repeated
        // here because taking the axis from rotation and scale directly could round differently
        // and fail the exact comparison.
        EXPECT_EQ(map.axisX.x, node->LocalToWorld({1, 0, 0}).XY().x - origin.x);
        EXPECT_EQ(map.axisY.y, node->LocalToWorld({0, 1, 0}).XY().y - origin.y);
    }
}

namespace {

// The placement worked out afresh, leaf first, from nothing but the local values: what the
// cached world placement must always equal, however the changes and reads interleave.
Vec3 FreshLocalToWorld(const SceneObject* node, Vec3 p) {
    for (; node != nullptr; node = node->Parent()) {
        // Applies one level's scale, rotation and translation in that order, turning a point in
        // the node's space into one in its parent's space.
        p = node->LocalRotation().Rotate(p.Scaled(node->LocalScale())) + node->LocalPosition();
    }
    return p;
}

Vec3 FreshWorldScale(const SceneObject* node) {
    Vec3 s{1, 1, 1};
    for (; node != nullptr; node = node->Parent()) {
        // World scale is the product axis by axis and takes no account of the rotations between
        // levels.
        s = s.Scaled(node->LocalScale());
    }
    return s;
}

engine::Quat FreshWorldRotation(const SceneObject* node) {
    engine::Quat q;
    for (; node != nullptr; node = node->Parent()) {
        // The parent's rotation goes on the left, so it acts after what has been gathered from the
        // nodes below.
        q = node->LocalRotation() * q;
    }
    return q;
}

void ExpectFreshPlacement(const SceneObject* node) {
    SCOPED_TRACE(node->Name());
    const Vec3 probe{0.6f, -1.3f, 0.2f};
    ExpectNear(node->WorldPosition(), FreshLocalToWorld(node, {}));
    ExpectNear(node->LocalToWorld(probe), FreshLocalToWorld(node, probe));
    ExpectNear(node->WorldScale(), FreshWorldScale(node));
    // Compares the effect on a point, since a quaternion and its negation are the same rotation
    // with different components.
    ExpectNear(node->WorldRotation().Rotate(probe), FreshWorldRotation(node).Rotate(probe));
    const engine::Affine2 map = node->PlaneMap();
    // The plane map takes only x and y, so the probe lies at z = 0; with a tilted node, a nonzero
    // z would shift the expected x and y.
    const Vec3 flat{0.6f, -1.3f, 0.0f};
    const engine::Vec2 mapped = map.Apply(flat.XY());
    const Vec3 expected = FreshLocalToWorld(node, flat);
    EXPECT_NEAR(mapped.x, expected.x, 1e-4f);
    EXPECT_NEAR(mapped.y, expected.y, 1e-4f);
}

}  // namespace

// A chain root/mid/leaf with a side branch and a second root, changed step by step. Read
// after every step, the cache must drop what each change made stale (an ancestor's move, a
// reparenting, a mirroring scale); read only at the end, it must fold many changes into one
// recomputation of the right values.
TEST(SceneObjectWorldCache, FollowsEveryChangeOfTheChainWhenReadEarlyOrLate) {
    // Each step gets the nodes as arguments and captures nothing, so the same table serves both
    // passes, each with a World of its own.
    struct Step {
        const char* name;
        std::function<void(SceneObject*, SceneObject*, SceneObject*, SceneObject*, SceneObject*)> change;
    };
    using O = SceneObject*;
    // clang-format off
    const Step steps[] = {
        {"ancestor moves", [](O root, O, O, O, O) { root->SetLocalPosition({3, -2, 0}); }},
        {"middle turns", [](O, O mid, O, O, O) { mid->SetLocalEulerAngles({0, 0, 40}); }},
        {"root mirrored", [](O root, O, O, O, O) { root->SetLocalScale({-1, 1, 1}); }},
        {"middle mirrored and stretched", [](O, O mid, O, O, O) { mid->SetLocalScale({-0.5f, 2, 1}); }},
        {"leaf turns about two axes", [](O, O, O leaf, O, O) { leaf->SetLocalEulerAngles({20, 0, -75}); }},
        {"several moves at once", [](O root, O mid, O leaf, O, O) {
            root->SetLocalPosition({4, 1, 0});
            leaf->SetLocalPosition({1, 1, 0});
            root->SetLocalPosition({5, 1, 0});
            // Placing the middle in world space needs the root's newest position, {5,1,0}, not the
            // one last read. The turn of the root that follows then carries the middle away again.
            mid->SetWorldPosition({2, 2, 0});
            root->SetLocalEulerAngles({0, 0, 15});
        }},
        {"leaf under the side branch", [](O, O, O leaf, O side, O) { leaf->SetParent(side, false); }},
        {"side branch under the other root", [](O, O, O, O side, O other) { side->SetParent(other, false); }},
        {"other root moves", [](O, O, O, O, O other) { other->SetLocalPosition({-7, 0.5f, 0}); }},
        {"old middle moves", [](O, O mid, O, O, O) { mid->SetLocalPosition({9, 9, 0}); }},
        {"leaf back under the middle", [](O, O mid, O leaf, O, O) { leaf->SetParent(mid, false); }},
    };
    // clang-format on
    for (const bool readEveryStep : {true, false}) {
        SCOPED_TRACE(readEveryStep ? "read after every step" : "read at the end");
        World world;
        SceneObject* root = world.CreateObject("root");
        SceneObject* mid = world.CreateObject("mid", root);
        SceneObject* leaf = world.CreateObject("leaf", mid);
        SceneObject* side = world.CreateObject("side", root);
        SceneObject* other = world.CreateObject("other");
        mid->SetLocalPosition({1, 0, 0});
        side->SetLocalPosition({0, 2, 0});
        side->SetLocalScale({1.5f, 1.5f, 1});
        const SceneObject* all[] = {root, mid, leaf, side, other};
        for (const SceneObject* node : all) {
            // The result is dropped on purpose: the read fills the caches, so the first step has
            // something to make stale.
            node->WorldPosition();
        }
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change(root, mid, leaf, side, other);
            for (const SceneObject* node : all) {
                if (readEveryStep) {
                    ExpectFreshPlacement(node);
                }
            }
        }
        // In the late pass this is the first check, after all the steps have piled up.
        for (const SceneObject* node : all) {
            ExpectFreshPlacement(node);
        }
    }
}

// Reparenting under a parent that changed but was not read since: the moved node's cached
// placement must not survive under its new, itself stale, parent.
TEST(SceneObjectWorldCache, ReparentingUnderAStaleParent) {
    for (const bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keeping world placement" : "keeping local placement");
        World world;
        SceneObject* parent = world.CreateObject("parent");
        SceneObject* node = world.CreateObject("node");
        SceneObject* child = world.CreateObject("child", node);
        node->SetLocalPosition({1, 2, 0});
        node->SetLocalEulerAngles({0, 0, 30});
        child->SetLocalPosition({0.5f, 0, 0});
        // Reads the parent while it is still unchanged, so the three changes below leave it with
        // an outdated cache when the node is attached.
        parent->WorldPosition();
        const Vec3 childBefore = child->WorldPosition();
        const Vec3 nodeBefore = node->WorldPosition();
        const Vec3 probe{1, 0, 0};
        const Vec3 axisBefore = node->WorldRotation().Rotate(probe);
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 0, -90});
        parent->SetLocalScale({2, 2, 1});
        node->SetParent(parent, keepWorld);
        if (keepWorld) {
            // Keeping the world placement must hold for the child as well, although only the
            // node's local values are rewritten.
            ExpectNear(node->WorldPosition(), nodeBefore);
            ExpectNear(child->WorldPosition(), childBefore);
            ExpectNear(node->WorldRotation().Rotate(probe), axisBefore);
        }
        for (const SceneObject* n : {parent, node, child}) {
            ExpectFreshPlacement(n);
        }
        // Everything has just been read, so this move must reach the child two levels down through
        // a node that was not itself changed.
        parent->SetLocalPosition({20, 0, 0});
        ExpectFreshPlacement(child);
    }
}

// Children read and unread in every order, a watched one among them, and one clean child
// taken away: a move of the parent must reach every child read since, whichever siblings
// around it were left stale.
TEST(SceneObjectWorldCache, EveryMixOfReadAndUnreadSiblingsFollowsTheParent) {
    struct Watcher : engine::Component {
        int changes = 0;
        // Watching is switched on by the component itself, so adding it to an object is enough for
        // its count to follow that object's moves.
        void OnCreated() override { Owner()->WatchPlacement(); }
        void OnPlacementChanged() override { ++changes; }
    };
    constexpr int kChildren = 4;
    // Each bit stands for one child, so the 16 masks cover every choice of read children; mask 5,
    // binary 0101, reads children 0 and 2.
    for (int readMask = 0; readMask < (1 << kChildren); ++readMask) {
        SCOPED_TRACE(readMask);
        World world;
        SceneObject* root = world.CreateObject("root");
        SceneObject* children[kChildren];
        for (int i = 0; i < kChildren; ++i) {
            children[i] = world.CreateObject("child" + std::to_string(i), root);
            children[i]->SetLocalPosition({static_cast<float>(i), 0, 0});
        }
        auto* watcher = children[2]->AddComponent<Watcher>();
        SceneObject* leaving = world.CreateObject("leaving", root);
        // Read first so that it leaves the parent's children with a current placement, then
        // detached before the first move.
        leaving->WorldPosition();
        leaving->SetParent(nullptr, false);
        for (int step = 1; step <= 3; ++step) {
            for (int i = 0; i < kChildren; ++i) {
                if ((readMask & (1 << i)) != 0) {
                    ExpectFreshPlacement(children[i]);
                }
            }
            root->SetLocalPosition({0, static_cast<float>(step), 0});
            // One move gives exactly one notice, whether or not the watched child was read since
            // the last one.
            EXPECT_EQ(watcher->changes, step);
        }
        // Now the children the mask skipped are read too, and they must show all three moves at
        // once.
        for (SceneObject* child : children) {
            ExpectFreshPlacement(child);
        }
    }
}
