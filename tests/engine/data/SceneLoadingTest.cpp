/*
 * Drives scene loads through World one Step at a time and checks progress, the active scene and
 * the exact order of component hooks. The fixture first brings up a running scene, so each test
 * begins with something to replace or to preserve. Probes append "tag:event" strings to a shared
 * log, which is how the order is observed. A successful load swaps scenes, while a failed one must
 * leave the running scene untouched.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/log/Log.h"

namespace datatest {
namespace {

// The world starts in "launcher" (with a probe "old" and a persistent "Keeper"), then loads
// "action" (a probe "new" and a placed zombie template).
class SceneLoading : public DataTest {
protected:
    SceneLoading() {
        AddScene("launcher", R"({"objects": [
            {"name": "Menu", "components": [{"type": "Probe", "tag": "old"}]},
            {"name": "Keeper", "components": [{"type": "Probe", "tag": "keeper"}]}]})");
        AddScene("action", R"({"objects": [
            {"name": "World", "components": [{"type": "Probe", "tag": "new"}],
             "children": [{"name": "Map"}]},
            {"template": "zombie.json", "position": [3, 0]}]})");
        AddTemplate("zombie.json",
                    R"({"name": "Zombie", "components": [{"type": "Probe", "tag": "zombie"}]})");
        auto op = world.LoadScene("launcher");
        // The launcher load must be complete before Keeper can be found and marked persistent.
        world.Step();
        world.Step();
        EXPECT_TRUE(op->IsDone());
        world.KeepAcrossLoads(world.Find("/Keeper"));
        // Drops the hooks that ran while the launcher came up, so the tests compare only the
        // entries caused by their own load.
        ProbeLog().clear();
    }
};

TEST_F(SceneLoading, HeldActivationWaitsAtNineTenthsThenReplacesTheScene) {
    auto op = world.LoadScene("action");
    op->SetAllowActivation(false);
    world.Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    // A further step with activation still held must change nothing: progress stays at 0.9 and no
    // hook runs.
    world.Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.ActiveScene()->Name(), "launcher");
    EXPECT_TRUE(ProbeLog().empty());

    op->SetAllowActivation(true);
    world.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveScene()->Name(), "action");
    ASSERT_NE(world.Find("/World/Map"), nullptr);
    ASSERT_NE(world.Find("/Zombie"), nullptr);
    EXPECT_EQ(world.Find("/Zombie")->LocalPosition(), engine::Vec3(3, 0, 0));
    EXPECT_EQ(world.Find("/Menu"), nullptr);
    EXPECT_NE(world.Find("/Keeper"), nullptr);
    // The old scene is torn down before any new object is created, and first frames come only
    // after both new probes are enabled. Keeper leaves no entry, since it is neither disabled nor
    // created again.
    EXPECT_EQ(ProbeLog(),
              (std::vector<std::string>{"old:disabled", "old:destroyed", "new:created",
                                        "new:enabled", "zombie:created", "zombie:enabled",
                                        "new:first frame", "zombie:first frame"}));
}

struct FailedLoad {
    const char* scene;
    const char* text;  // null: no such file
    const char* logged;
};

// GoogleTest calls this to show the parameter in its messages, instead of dumping the struct's
// bytes.
void PrintTo(const FailedLoad& c, std::ostream* os) {
    *os << c.scene;
}

// In "broken" the first object is valid and only the second has a bad tag, so the case also proves
// that P's probe runs no hook when a later entry fails.
const FailedLoad kFailedLoads[] = {
    {"broken",
     R"({"objects": [{"name": "P", "components": [{"type": "Probe", "tag": "broken"}]},
                    {"name": "Q", "components": [{"type": "Probe", "tag": 5}]}]})",
     "Cannot load scene \"broken\": assets/scenes/broken.json: /objects/1/components/0/tag: "
     "expected a string, got 5"},
    {"nowhere", nullptr,
     "Cannot load scene \"nowhere\": assets/scenes/nowhere.json: file not found"},
    {"../launcher", nullptr,
     "Cannot load scene \"../launcher\": assets/scenes/../launcher.json: not a file name inside "
     "the asset folder"},
};

class FailedSceneLoad : public SceneLoading, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedSceneLoad, LeavesTheRunningSceneAloneAndRunsNoHook) {
    const FailedLoad& c = GetParam();
    if (c.text != nullptr) {
        AddScene(c.scene, c.text);
    }
    std::vector<std::string> logged;
    // The sink writes to a local vector by reference, so the previous sink has to be put back
    // before this function returns. No ASSERT may be placed between the two calls, as it would
    // return early.
    engine::Log::Sink previous =
        engine::Log::SetSink([&](const engine::Log::Entry& e) { logged.push_back(e.message); });
    auto op = world.LoadScene(c.scene);
    world.Step();
    engine::Log::SetSink(std::move(previous));
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(world.ActiveScene()->Name(), "launcher");
    EXPECT_NE(world.Find("/Menu"), nullptr);
    EXPECT_TRUE(ProbeLog().empty());
    EXPECT_EQ(logged, (std::vector<std::string>{c.logged}));
}

INSTANTIATE_TEST_SUITE_P(Table, FailedSceneLoad, ::testing::ValuesIn(kFailedLoads));

}  // namespace
}  // namespace datatest
