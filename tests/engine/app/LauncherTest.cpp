/*
 * Runs the launcher with made-up command lines and compares its exit status, its two output
 * streams and the frames the world actually ran. The fixture replaces what a real start would
 * touch: a fake window, a display probe that reads a flag, and a scene setup that plants a
 * counting behaviour and notes the state of the world at that moment. Each test sets these
 * switches, calls Run, and then reads what the fakes recorded. The last test swaps the planted
 * scene for one loaded from JSON in a temporary asset folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppInfo.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/Launcher.h"
#include "engine/app/WindowFrontEnd.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

namespace {

// Counts the frames it sees and can ask its loop to stop.
class FrameCounter : public engine::Behaviour {
public:
    // Counts over the life of the object, not per loop, so a second Run on the same world carries
    // on from the old value.
    int ticks = 0;
    // Compared with the count after it was raised, so the default 0 does not match the first
    // frame, whose count is 1.
    int quitAfter = 0;
    engine::HeadlessLoop* loop = nullptr;
    int* ticksOut = nullptr;  // outlives the world

protected:
    void Tick() override {
        ++ticks;
        // Written on every tick because the launcher's world may be gone by the time a test looks
        // at the result.
        if (ticksOut != nullptr) {
            *ticksOut = ticks;
        }
        if (loop != nullptr && ticks == quitAfter) {
            loop->RequestQuit();
        }
    }
};

TEST(HeadlessLoop, RunsTheAskedFramesOrUntilAskedToQuit) {
    engine::World world;
    auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
    engine::HeadlessLoop loop;
    EXPECT_EQ(loop.Run(world, 25), 25u);
    EXPECT_EQ(counter->ticks, 25);
    EXPECT_EQ(world.Time().FrameCount(), 25u);

    engine::HeadlessLoop endless;
    // The counter already stands at 25, so a stop at 40 leaves 40 - 25 = 15 frames for this loop.
    // Run without a frame count depends on the request to end at all.
    counter->loop = &endless;
    counter->quitAfter = 40;
    EXPECT_EQ(endless.Run(world), 15u) << "stops in the frame that asked";
}

// A window front end that records what it was asked to do.
class FakeWindow : public engine::WindowFrontEnd {
public:
    bool opens = true;
    bool runs = true;
    // One entry per call to Open, so the length gives the number of attempts and each value tells
    // whether that attempt was offscreen.
    std::vector<bool> openedOffscreen;
    RunSettings ran;
    int runCount = 0;

    bool Open(const Settings& settings, std::string& error) override {
        // Recorded before the result is decided, so an attempt that fails still leaves its entry.
        openedOffscreen.push_back(settings.offscreen);
        if (!opens) {
            error = "no such screen";
        }
        return opens;
    }
    bool Run(engine::World& world, engine::RenderSystem&, const RunSettings& settings,
             std::string& error) override {
        // Kept by value so that a test can look at the settings after Run has returned. A later
        // run overwrites them, while a failed Open leaves them as they were.
        ran = settings;
        ++runCount;
        // Steps the world itself, as the window's loop is in charge of the frames here. This is
        // why the counter in the scene also proves which world was handed over.
        for (uint64_t i = 0; i < settings.frames; ++i) {
            world.Step();
        }
        // The failure comes after the frames have run, like a picture that is drawn but cannot be
        // written.
        if (!runs) {
            error = "cannot save screenshot x.png: disk full";
        }
        return runs;
    }
    void Close() override {}
};

class LauncherFixture : public testing::Test {
protected:
    LauncherFixture() {
        launcher.SetWindowFrontEnd(&window);
        // The probe reads the member each time it is called, so a test can change display between
        // two runs without setting the probe again.
        launcher.SetDisplayProbe([this] { return display; });
        launcher.SetSceneSetup(
            [this](engine::World& world) -> std::unique_ptr<engine::WorldSystem> {
                // Everything here is sampled while the scene is being set up, so the checks on
                // seed and render system show that both were in place before game code ran, not
                // merely by the end of the run.
                counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
                counter->ticksOut = &ticksSeen;
                seedSeen = world.Rng().SeedValue();
                hadRenderSystem = engine::RenderSystem::Of(world) != nullptr;
                return nullptr;
            });
        // Swallows log entries during the test. The sink is global to the process, so the old one
        // is kept and put back by the destructor for the tests that follow.
        previousSink = engine::Log::SetSink([](const engine::Log::Entry&) {});
    }
    ~LauncherFixture() override { engine::Log::SetSink(previousSink); }

    int Run(std::vector<std::string_view> args) {
        // The launcher gets its arguments as main would, with the program name first. The vector
        // is a copy, so the caller's list stays as written.
        args.insert(args.begin(), "eightlanes");
        return launcher.Run(args);
    }

    // Both streams must be declared before the launcher, which receives them in its initializer;
    // members are built in the order of declaration.
    std::ostringstream out;
    std::ostringstream err;
    engine::Launcher launcher{out, err};
    FakeWindow window;
    bool display = true;
    FrameCounter* counter = nullptr;  // valid during Run only
    engine::Log::Sink previousSink;
    int ticksSeen = 0;
    uint64_t seedSeen = 0;
    bool hadRenderSystem = false;
};

TEST_F(LauncherFixture, VersionAndHelpPrintAndLeave) {
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out.str(), std::string(engine::AppInfo::Version()) + "\n");
    // The stream keeps its text between runs, so it is emptied to look at the help on its own.
    out.str("");
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--screenshot FILE"), std::string::npos);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(window.openedOffscreen.empty());
}

TEST_F(LauncherFixture, ABadFlagIsOneLineOnStderrAndStatusTwo) {
    EXPECT_EQ(Run({"--frames", "x"}), 2);
    EXPECT_EQ(err.str(), "eightlanes: --frames needs a positive integer, got \"x\"\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(counter, nullptr) << "no world was built";
}

TEST_F(LauncherFixture, DataTheFlagsNameIsCheckedBeforeAnythingElse) {
    // Even without a display: the data error is the only thing said, and no world is built.
    display = false;
    // Collects the argument of every call, which lets the end of the test prove how often the
    // check ran as well as with what.
    std::vector<std::string> checked;
    launcher.SetOptionsCheck([&](const engine::CommandLine::Options& options, std::string& error) {
        checked.push_back(options.viewerSkeleton);
        // The error text is filled in even when the check passes. The second run expects an empty
        // stderr, so it is the returned bool that decides, not whether a message was left behind.
        error = "--viewer: no skeleton \"" + options.viewerSkeleton + "\" in assets/skeletons";
        return options.viewerSkeleton != "zombie9";
    });
    // With no display this command line would otherwise print the headless notice too. The exact
    // match on stderr shows that the check came first and ended the run.
    EXPECT_EQ(Run({"--viewer", "zombie9", "--frames", "3"}), 2);
    EXPECT_EQ(err.str(), "eightlanes: --viewer: no skeleton \"zombie9\" in assets/skeletons\n");
    EXPECT_EQ(counter, nullptr);
    EXPECT_TRUE(window.openedOffscreen.empty());

    // Clears the message of the first run, since the stream adds up over all runs of a test.
    err.str("");
    EXPECT_EQ(Run({"--headless", "--viewer", "zombie1", "--frames", "4"}), 0);
    EXPECT_EQ(ticksSeen, 4);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(checked, (std::vector<std::string>{"zombie9", "zombie1"})) << "not for --version";
}

TEST_F(LauncherFixture, HeadlessRunsTheFramesWithoutWindowOrPictures) {
    EXPECT_EQ(Run({"--headless", "--frames", "7", "--seed", "3"}), 0);
    EXPECT_EQ(ticksSeen, 7);
    EXPECT_EQ(seedSeen, 3u);
    EXPECT_TRUE(hadRenderSystem) << "game code may ask the camera even when headless";
    EXPECT_TRUE(window.openedOffscreen.empty());
    EXPECT_EQ(err.str(), "");
}

TEST_F(LauncherFixture, NoDisplayRunsHeadlessAndSaysSo) {
    display = false;
    EXPECT_EQ(Run({"--frames", "3"}), 0);
    EXPECT_EQ(ticksSeen, 3);
    EXPECT_TRUE(window.openedOffscreen.empty());
    // The whole stream is compared, so the notice must appear once and be the only line. The
    // status is still 0: a missing display alone is not a failure.
    EXPECT_EQ(err.str(),
              "eightlanes: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
}

TEST_F(LauncherFixture, AWindowThatCannotOpenFallsBackToHeadless) {
    window.opens = false;
    EXPECT_EQ(Run({"--frames", "3"}), 0);
    // A single onscreen attempt and no offscreen retry. The three ticks then come from the
    // headless loop, as the fake window's Run was not called.
    EXPECT_EQ(window.openedOffscreen, (std::vector<bool>{false}));
    EXPECT_EQ(window.runCount, 0);
    EXPECT_EQ(ticksSeen, 3);
    EXPECT_EQ(err.str(), "eightlanes: cannot open a window (no such screen); running headless\n");
}

TEST_F(LauncherFixture, WindowRunsTheFramesWithTheFlagsGiven) {
    EXPECT_EQ(Run({"--frames", "5", "--screenshot", "shot.png"}), 0);
    EXPECT_EQ(window.openedOffscreen, (std::vector<bool>{false}));
    EXPECT_EQ(window.ran.frames, 5u);
    // The fake window did the stepping, so 5 ticks also show that the scene was set up in the
    // world passed to it.
    EXPECT_EQ(ticksSeen, 5);
    EXPECT_EQ(window.ran.screenshotPath, "shot.png");
    EXPECT_EQ(err.str(), "");
}

TEST_F(LauncherFixture, AScreenshotWithoutAWindowIsDrawnOffscreen) {
    // Headless or without a display the picture is drawn offscreen; a screenshot alone runs
    // one frame.
    EXPECT_EQ(Run({"--headless", "--screenshot", "a.png"}), 0);
    display = false;
    EXPECT_EQ(Run({"--screenshot", "b.png"}), 0);
    // With no picture possible, falling back to headless would drop what was asked for, so this
    // run ends with status 1 instead.
    window.opens = false;
    EXPECT_EQ(Run({"--screenshot", "c.png"}), 1);
    EXPECT_EQ(window.openedOffscreen, (std::vector<bool>{true, true, true}));
    // Left by the second run, because the third never got past Open. No frame count was given, so
    // the 1 is the launcher's default for a screenshot.
    EXPECT_EQ(window.ran.frames, 1u);
    // The three runs share the stream. An explicit --headless prints nothing, the runs for b.png
    // and c.png each announce offscreen drawing, and the last adds its failure.
    EXPECT_EQ(err.str(),
              "eightlanes: no display; drawing offscreen\n"
              "eightlanes: no display; drawing offscreen\n"
              "eightlanes: cannot take the screenshot: no such screen\n");
}

TEST_F(LauncherFixture, AFailedScreenshotIsAFailure) {
    window.runs = false;
    EXPECT_EQ(Run({"--screenshot", "x.png"}), 1);
    EXPECT_EQ(err.str(), "eightlanes: cannot save screenshot x.png: disk full\n");
}

TEST_F(LauncherFixture, WithoutAWindowFrontEndAScreenshotCannotBeTaken) {
    launcher.SetWindowFrontEnd(nullptr);
    // The same missing front end gives two outcomes: plain frames can still run headless with
    // status 0, while a screenshot has no substitute and gives 1.
    EXPECT_EQ(Run({"--frames", "2"}), 0);
    EXPECT_EQ(Run({"--screenshot", "x.png"}), 1);
    EXPECT_EQ(err.str(),
              "eightlanes: cannot open a window (this build has no window front end); running "
              "headless\n"
              "eightlanes: cannot take the screenshot: this build has no window front end\n");
}

// A game type that data places: it reports the world it ticked in.
class Beacon : public engine::Behaviour {
public:
    // Static because the object is made from scene data inside the launcher, so the test holds no
    // pointer to it and reads the results after the run.
    static inline int ticks = 0;
    // Tells the failures apart: -1 means no beacon ticked, -2 means it ticked but its label did
    // not arrive from the JSON.
    static inline int layerSeen = -1;
    std::string label;
    // Ties the JSON key to the member, which is how the template's label reaches the object.
    static void DescribeFields(engine::FieldList<Beacon>& f) { f.Add("label", &Beacon::label); }

protected:
    void Tick() override {
        ++ticks;
        layerSeen = label == "from data" ? Owner()->Layer() : -2;
    }
};

// Scenes and templates come from the asset folder ($EIGHTLANES_ASSETS here) with the engine's
// types and the ones the game registers, all in place when the game sets its first scene up.
TEST_F(LauncherFixture, TheGameLoadsItsScenesWithItsOwnTypes) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
    // The scene names only the template file, so loading it takes two lookups: the scene in
    // scenes, then the beacon in templates.
    std::ofstream(assets / "scenes/first.json") << R"({"objects": [{"template": "beacon.json"}]})";
    std::ofstream(assets / "templates/beacon.json")
        << R"({"name": "Beacon", "layer": "Actor", "components": [
            {"type": "Beacon", "label": "from data"}, {"type": "ColliderCircle"}]})";
    const char* saved = std::getenv("EIGHTLANES_ASSETS");
    // Copied at once, since the pointer from getenv may no longer hold once setenv changes the
    // variable.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("EIGHTLANES_ASSETS", assets.Path().c_str(), 1);
    Beacon::ticks = 0;
    launcher.SetComponentTypes(
        [](engine::ComponentRegistry& registry) { registry.Register<Beacon>("Beacon"); });
    // Takes the place of the fixture's setup, so counter, seedSeen and the other samples are not
    // filled in this test.
    launcher.SetSceneSetup([](engine::World& world) -> std::unique_ptr<engine::WorldSystem> {
        world.LoadScene("first");
        return nullptr;
    });
    // The status is kept so that the environment is put back before the checks. An unset variable
    // is unset again rather than left as an empty one.
    const int status = Run({"--headless", "--frames", "4"});
    if (saved != nullptr) {
        ::setenv("EIGHTLANES_ASSETS", previous.c_str(), 1);
    } else {
        ::unsetenv("EIGHTLANES_ASSETS");
    }
    EXPECT_EQ(status, 0);
    EXPECT_GT(Beacon::ticks, 0);
    // The template says \"Actor\" as text, and the object must end up with the number that name
    // stands for, here 8.
    EXPECT_EQ(Beacon::layerSeen, 8) << "the layer name went through the physics layers";
}

}  // namespace
