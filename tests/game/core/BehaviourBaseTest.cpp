/*
 * Checks when a behaviour is set up, ticked and torn down, which behaviours hear about scene
 * loads, and how components are found by a C++ interface. A probe adds a word to a shared list for
 * each hook the world calls on it, and the tests compare that list after stepping the world by
 * hand. The number and place of the Step calls therefore decide what the list holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/BehaviourBase.h"

using engine::SceneObject;
using engine::World;

namespace {

// Records the calls of the two-phase life cycle and of the scene-loaded notification.
class PhaseProbe : public game::BehaviourBase {
public:
    // The list is borrowed and must outlive the probe, because Destruct still writes to it.
    explicit PhaseProbe(std::vector<std::string>* calls, LevelLoads loads = LevelLoads::IGNORE)
        : BehaviourBase(loads), calls_(calls) {}
    std::string loadedScene;

protected:
    void Construct() override { calls_->push_back("construct"); }
    void Destruct() override { calls_->push_back("destruct"); }
    void Tick() override { calls_->push_back("tick"); }
    void OnLevelFinishedLoading(engine::Scene& scene, LoadMode mode) override {
        calls_->push_back(mode == LoadMode::SINGLE ? "loaded:single" : "loaded:additive");
        loadedScene = scene.Name();
    }

private:
    std::vector<std::string>* calls_;
};

class BehaviourBaseTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;  // outlives the world, whose end destroys the probes
    World world;
};

}  // namespace

TEST_F(BehaviourBaseTest, ConstructRunsOnceBeforeFirstTickAndDestructOnDestroy) {
    SceneObject* obj = world.CreateObject("A");
    obj->AddComponent<PhaseProbe>(&calls);
    EXPECT_TRUE(calls.empty()) << "nothing is set up at creation";
    world.Step();
    world.Step();
    world.Destroy(obj);
    world.Step();
    // Two steps give two ticks but a single construct; the third step follows Destroy and brings
    // no further tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"construct", "tick", "tick", "destruct"}));
}

TEST_F(BehaviourBaseTest, BehaviourDisabledBeforeFirstFrameIsConstructedOnFirstEnable) {
    auto* probe = world.CreateObject("A")->AddComponent<PhaseProbe>(&calls);
    // Disabling comes before any step, so the first frame passes without even Construct; set-up
    // waits for the first step in which the behaviour is enabled.
    probe->SetEnabled(false);
    world.Step();
    EXPECT_TRUE(calls.empty());
    probe->SetEnabled(true);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"construct", "tick"}));
}

TEST_F(BehaviourBaseTest, OnlyListeningBehavioursSubscribeToSceneLoads) {
    // Counts are compared with a baseline, so handlers the world may already hold do not matter.
    const size_t before = world.SceneLoadedHandlerCount();
    auto* quiet = world.CreateObject("Quiet")->AddComponent<PhaseProbe>(&calls);
    auto* listener =
        world.CreateObject("Listener")
            ->AddComponent<PhaseProbe>(&calls, game::BehaviourBase::LevelLoads::LISTEN);
    EXPECT_FALSE(quiet->IsListeningForLevelLoads());
    EXPECT_TRUE(listener->IsListeningForLevelLoads());
    // No step has run yet, so the listener has subscribed on being added and not in Construct,
    // which waits for the first step.
    EXPECT_EQ(world.SceneLoadedHandlerCount(), before + 1);

    world.Destroy(quiet->Owner());
    world.Step();
    EXPECT_EQ(world.SceneLoadedHandlerCount(), before + 1)
        << "a quiet behaviour unsubscribes nothing";
    world.Destroy(listener->Owner());
    world.Step();
    EXPECT_EQ(world.SceneLoadedHandlerCount(), before);
}

TEST_F(BehaviourBaseTest, ListenerThatSurvivesALoadHearsTheNewScene) {
    core_test::EmptySceneSource source;
    world.SetSceneSource(&source);
    SceneObject* obj = world.CreateObject("Listener");
    auto* listener = obj->AddComponent<PhaseProbe>(&calls, game::BehaviourBase::LevelLoads::LISTEN);
    // A load replaces the old scenes, so without this the listener would go with them before it
    // could be asked for loadedScene.
    world.KeepAcrossLoads(obj);
    world.Step();
    // Drops the construct and tick of the first step, so that what follows belongs to the load.
    calls.clear();

    core_test::LoadSceneNow(world, "action");
    ASSERT_EQ(listener->loadedScene, "action");
    // Counts one entry instead of comparing the whole list, because the steps that carry the load
    // can add ticks too.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "loaded:single"), 1);
}

// --- Lookups by interface

namespace {

class Clickable {
public:
    virtual ~Clickable() = default;
    virtual int Id() const = 0;
};

// Derives from engine::Component and not from BehaviourBase, so it can be found through the
// interface but does not itself count as a behaviour in FindObjectsOfInterface.
class ClickableComponent : public engine::Component, public Clickable {
public:
    explicit ClickableComponent(int id) : id_(id) {}
    int Id() const override { return id_; }

private:
    int id_;
};

class PlainBehaviour : public game::BehaviourBase {};

}  // namespace

TEST_F(BehaviourBaseTest, GetInterfaceComponentLooksOnlyAtItsOwnObject) {
    SceneObject* parent = world.CreateObject("Parent");
    parent->AddComponent<ClickableComponent>(1);
    SceneObject* child = world.CreateObject("Child", parent);
    auto* behaviour = child->AddComponent<PlainBehaviour>();
    // The parent has a Clickable with id 1, yet the result is null: the lookup does not climb the
    // hierarchy.
    EXPECT_EQ(behaviour->GetInterfaceComponent<Clickable>(), nullptr);
    child->AddComponent<ClickableComponent>(2);
    ASSERT_NE(behaviour->GetInterfaceComponent<Clickable>(), nullptr);
    EXPECT_EQ(behaviour->GetInterfaceComponent<Clickable>()->Id(), 2);
}

TEST_F(BehaviourBaseTest, FindObjectsOfInterfaceCountsOncePerActiveBehaviour) {
    SceneObject* twice = world.CreateObject("Twice");
    twice->AddComponent<ClickableComponent>(1);
    twice->AddComponent<PlainBehaviour>();
    twice->AddComponent<PlainBehaviour>();
    SceneObject* noBehaviour = world.CreateObject("NoBehaviour");
    noBehaviour->AddComponent<ClickableComponent>(2);
    SceneObject* inactive = world.CreateObject("Inactive");
    inactive->AddComponent<ClickableComponent>(3);
    inactive->AddComponent<PlainBehaviour>();
    inactive->SetActive(false);
    world.CreateObject("NoInterface")->AddComponent<PlainBehaviour>();

    std::vector<Clickable*> found;
    game::BehaviourBase::FindObjectsOfInterface(found);
    std::vector<int> ids;
    for (Clickable* c : found) {
        ids.push_back(c->Id());
    }
    // Twice has one Clickable and two behaviours, and each behaviour contributes it, so id 1
    // appears two times. Id 2 is absent because its object has no behaviour, id 3 because its
    // object is inactive, and NoInterface adds no null entry.
    EXPECT_EQ(ids, (std::vector<int>{1, 1}));
}
