/*
 * Tests a base class that gives a component type a static Instance(), found by searching the scene
 * or stored by hand. The tests place, disable, unload or destroy the component and then check both
 * the returned pointer and the errors logged. An instance that is gone must not be returned, and a
 * miss must not be remembered.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/Singleton.h"

namespace core_test {

// Its namespace is part of the expected error text, so moving or renaming it means changing
// kMissing as well.
class ProbeManager : public game::Singleton<ProbeManager> {
public:
    void StoreSelf() { SetInstance(this); }
};

}  // namespace core_test

using core_test::ProbeManager;

namespace {

const std::string kMissing =
    "An instance of core_test::ProbeManager is needed in the scene, but there is none.";

class SingletonTest : public ::testing::Test {
protected:
    // Each test gets a new world while Instance() is static, so a pointer found in an earlier test
    // must not come back here.
    engine::World world;
    core_test::LogCapture log;
};

}  // namespace

TEST_F(SingletonTest, FindsTheInstanceInTheSceneWithoutLogging) {
    auto* manager = world.CreateObject("Manager")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SingletonTest, MissingInstanceLogsOnEveryAccessUntilOneAppears) {
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    // Each failed access searches and logs again, so two calls give two identical errors.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{kMissing, kMissing}));

    auto* manager = world.CreateObject("Manager")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(SingletonTest, InactiveInstanceIsNotFound) {
    engine::SceneObject* obj = world.CreateObject("Manager");
    obj->AddComponent<ProbeManager>();
    obj->SetActive(false);
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
}

TEST_F(SingletonTest, SearchesAgainAfterTheHoldingSceneWasUnloaded) {
    core_test::EmptySceneSource source;
    world.SetSceneSource(&source);
    auto* first = world.CreateObject("Manager")->AddComponent<ProbeManager>();
    // This first access matters: it gives the singleton a result that the scene load then makes
    // invalid.
    ASSERT_EQ(ProbeManager::Instance(), first);

    core_test::LoadSceneNow(world, "action");
    auto* second = world.CreateObject("Manager")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), second);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SingletonTest, DestroyedInstanceReadsEmpty) {
    engine::SceneObject* obj = world.CreateObject("Manager");
    obj->AddComponent<ProbeManager>();
    ASSERT_NE(ProbeManager::Instance(), nullptr);
    world.Destroy(obj);
    // Destruction takes effect during the step, so the check has to come after it.
    world.Step();
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{kMissing});
}

TEST_F(SingletonTest, StoredInstanceWinsOverTheSearch) {
    world.CreateObject("First")->AddComponent<ProbeManager>();
    auto* second = world.CreateObject("Second")->AddComponent<ProbeManager>();
    // Stored before any call to Instance(), so the search has had no chance to pick the other
    // candidate.
    second->StoreSelf();
    EXPECT_EQ(ProbeManager::Instance(), second);
}
