/*
 * Copies object trees, from a template file or straight from an object in the world, and checks
 * what the copy takes over. References to objects inside the copied tree must point at their
 * counterparts in the copy, while references to anything outside it keep their target. The
 * prototypes of loaded templates stay in the inert scene, unchanged and without running their
 * components; copies go to the active scene. A failed copy gives null, a log message and no new
 * root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/log/Log.h"

namespace datatest {
namespace {

// Left out of the registry, so a tree that contains it cannot be copied.
class Unlisted : public engine::Component {};

class Instantiating : public DataTest {
protected:
    // Runs anew before each test, since GoogleTest builds a fresh fixture every time. The
    // references go down from the root to Body and Arm, and back up from Body with "..", so the
    // copy has to remap both directions.
    Instantiating() {
        AddTemplate("other.json", R"({"name": "Other"})");
        AddTemplate("unit.json", R"({"name": "Unit", "components": [{"type": "Kinds",
            "number": 4, "texts": ["a", "b"], "size": "LARGE", "object": "Body",
            "marker": "Body", "objects": [".", "Body", "/Body/Arm"],
            "prefab": {"template": "other.json"}}],
            "children": [{"name": "Body", "components": [{"type": "Marker", "enabled": false},
                {"type": "Kinds", "object": ".."}], "children": [{"name": "Arm"}]}]})");
    }
};

TEST_F(Instantiating, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    // No Load() comes first: instantiating by file name loads the template on demand.
    engine::SceneObject* copy = templates.Instantiate("unit.json");
    ASSERT_NE(copy, nullptr);
    engine::SceneObject* body = copy->FindChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(copy->OwnerScene(), world.ActiveScene());
    const Kinds& k = On<Kinds>(*copy);
    EXPECT_EQ(k.number, 4.0f);
    EXPECT_EQ(k.texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k.size, Size::LARGE);
    EXPECT_EQ(k.object.Get(), body);
    EXPECT_EQ(k.marker.Get(), body->FindComponent<Marker>());
    ASSERT_EQ(k.objects.size(), 3u);
    EXPECT_EQ(k.objects[0].Get(), copy);
    EXPECT_EQ(k.objects[1].Get(), body);
    EXPECT_EQ(k.objects[2].Get(), body->FindChild("Arm"));
    // The upward reference must reach the root of the copy, not the root of the prototype.
    EXPECT_EQ(On<Kinds>(*copy, "Body").object.Get(), copy);
    EXPECT_FALSE(body->FindComponent<Marker>()->IsEnabled());
    // A reference to another template points outside the copied tree and stays.
    EXPECT_EQ(k.prefab.Get(), templates.Load("other.json"));
}

TEST_F(Instantiating, LeavesThePrototypeAsItWas) {
    // Loaded before the copy is made, to have a pointer to the prototype whose references are
    // checked afterwards.
    engine::SceneObject* prototype = LoadOk("unit.json");
    ASSERT_NE(prototype, nullptr);
    ASSERT_NE(templates.Instantiate("unit.json"), nullptr);
    EXPECT_EQ(On<Kinds>(*prototype).object.Get(), prototype->FindChild("Body"));
    EXPECT_EQ(On<Kinds>(*prototype).objects[0].Get(), prototype);
    EXPECT_EQ(world.InertScene()->RootCount(), 2u);  // unit.json and other.json
}

TEST_F(DataTest, CopyKeepsReferencesThatPointOutsideTheCopiedTree) {
    engine::SceneObject* target = world.CreateObject("Target");
    engine::SceneObject* source = world.CreateObject("Source");
    engine::SceneObject* child = world.CreateObject("Child", source);
    auto* kinds = child->AddComponent<Kinds>();
    kinds->object = target;
    // Mixes an ancestor inside the copied tree, an object outside it and the owner itself; only
    // the middle one may stay the same in the copy.
    kinds->objects = {source, target, child};
    kinds->marker = target->AddComponent<Marker>();
    engine::SceneObject* copy = world.Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    const Kinds& copied = On<Kinds>(*copy, "Child");
    EXPECT_EQ(copied.object.Get(), target);
    EXPECT_EQ(copied.marker.Get(), target->FindComponent<Marker>());
    ASSERT_EQ(copied.objects.size(), 3u);
    EXPECT_EQ(copied.objects[0].Get(), copy);
    EXPECT_EQ(copied.objects[1].Get(), target);
    EXPECT_EQ(copied.objects[2].Get(), copy->FindChild("Child"));
}

TEST_F(DataTest, OnlyTheInstantiatedCopyComesToLife) {
    AddTemplate("probe.json", R"({"name": "P", "components": [{"type": "Probe", "tag": "p"}]})");
    ASSERT_NE(LoadOk("probe.json"), nullptr);
    // Loading has already built a Probe in the prototype, yet it must not have logged anything.
    EXPECT_TRUE(ProbeLog().empty());
    ASSERT_NE(templates.Instantiate("probe.json"), nullptr);
    world.Step();
    // Each entry appears once although two Probes exist by now, so they come from the copy alone.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"p:created", "p:enabled", "p:first frame"}));
}

TEST_F(DataTest, InstantiateFailuresReturnNullAndLog) {
    std::vector<std::string> logged;
    // The sink refers to the local vector, so the previous sink is put back before the vector goes
    // away, and also before the ASSERT below, which can leave the test early.
    engine::Log::Sink previous =
        engine::Log::SetSink([&](const engine::Log::Entry& e) { logged.push_back(e.message); });
    engine::SceneObject* source = world.CreateObject("Source");
    source->AddComponent<Unlisted>();
    EXPECT_EQ(world.Instantiate(*source), nullptr);
    EXPECT_EQ(templates.Instantiate("ghost.json"), nullptr);
    engine::Log::SetSink(std::move(previous));
    // The one root is Source itself, so no partly built copy was left behind.
    EXPECT_EQ(world.ActiveScene()->RootCount(), 1u);
    EXPECT_EQ(world.InertScene()->RootCount(), 0u);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0], ::testing::HasSubstr("Unlisted is not registered"));
    EXPECT_EQ(logged[1], "assets/templates/ghost.json: file not found");
}

}  // namespace
}  // namespace datatest
