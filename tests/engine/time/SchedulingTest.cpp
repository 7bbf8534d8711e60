/*
 * Checks how a world runs delayed calls and coroutine routines as its frames pass. Google Test
 * builds a new fixture for each test, so the world, its clock and the log start afresh; callbacks
 * and routines append to the log, and a test steps the world and compares what was written. The
 * timings rest on a step of 1/60 second of unscaled time, which the last test confirms: 60 steps
 * add up to one second.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

using engine::Routine;
using engine::World;

namespace {

class Host : public engine::Behaviour {};

class Scheduling : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialised in declaration order, and this one creates
    // its object there.
    Host* owner = world.CreateObject("Owner")->AddComponent<Host>();
    std::vector<std::string> log;

    // Steps until `frames` frames have passed.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
};

// Logs the frame number at which it resumes after each wait. Both parameters are references kept
// in the coroutine frame, so the log and the world must outlive the waits.
Routine Waiter(std::vector<std::string>& log, World& world) {
    log.push_back("start");
    co_await engine::WaitFrame{};
    log.push_back("frame " + std::to_string(world.Time().FrameCount()));
    co_await engine::WaitSeconds{0.5f};
    log.push_back("half " + std::to_string(world.Time().FrameCount()));
    co_await engine::WaitUnscaledSeconds{0.1f};
    log.push_back("unscaled " + std::to_string(world.Time().FrameCount()));
}

// The lambda refers to the caller's own bool, not a copy, so a test can change it between frames
// and the wait sees it.
Routine UntilFlag(std::vector<std::string>& log, const bool& flag) {
    co_await engine::WaitUntil{[&flag] { return flag; }};
    log.push_back("flag");
}

}  // namespace

TEST_F(Scheduling, ZeroDelayCallRunsInALaterFrame) {
    world.CallLater(owner, "Ready", 0.0f, [this] { log.push_back("ready"); });
    EXPECT_TRUE(world.Deferred().IsPending(owner, "Ready"));
    EXPECT_TRUE(log.empty()) << "never inside the call that asked";
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"ready"});
    EXPECT_FALSE(world.Deferred().IsPending(owner, "Ready"));
}

TEST_F(Scheduling, CallAskedFromACallWaitsForTheNextFrame) {
    world.CallLater(owner, "A", 0.0f, [this] {
        log.push_back("a");
        world.CallLater(owner, "B", 0.0f, [this] { log.push_back("b"); });
    });
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// At 1/60 second a frame, 0.25 s falls due on frame 15, so 14 steps leave the log empty. The 100
// paused frames add nothing to scaled time; 15 more bring it to 30/60 = 0.5 s.
TEST_F(Scheduling, DelayedCallsRunInDueOrderOnScaledTime) {
    world.CallLater(owner, "Late", 0.5f, [this] { log.push_back("late"); });
    world.CallLater(owner, "Early", 0.25f, [this] { log.push_back("early"); });
    Run(14);
    EXPECT_TRUE(log.empty());
    Run(1);
    EXPECT_EQ(log, std::vector<std::string>{"early"});
    world.Time().SetTimeScale(0.0f);
    Run(100);
    EXPECT_EQ(log.size(), 1u) << "a paused clock holds delayed calls";
    world.Time().SetTimeScale(1.0f);
    Run(15);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
}

TEST_F(Scheduling, CancelledAndOrphanedCallsNeverRun) {
    world.CallLater(owner, "X", 0.0f, [this] { log.push_back("x"); });
    world.CallLater(owner, "Y", 0.0f, [this] { log.push_back("y"); });
    world.Deferred().Cancel(owner, "X");
    Host* other = world.CreateObject("Other")->AddComponent<Host>();
    // Due after 6 frames, well inside the 20 that run, so its absence comes from the destroyed
    // owner and not from a short wait.
    world.CallLater(other, "Z", 0.1f, [this] { log.push_back("z"); });
    world.Destroy(other->Owner());
    Run(20);
    EXPECT_EQ(log, std::vector<std::string>{"y"});
}

// Both calls are due in the same frame, so the cancel has to reach a call whose turn is already
// coming up.
TEST_F(Scheduling, CallCancelledByAnEarlierCallOfTheSameFrame) {
    world.CallLater(owner, "First", 0.0f, [this] { world.Deferred().Cancel(owner, "Second"); });
    world.CallLater(owner, "Second", 0.0f, [this] { log.push_back("second"); });
    world.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(Scheduling, AFailingCallIsReportedAndTheOthersStillRun) {
    testing_support::LogCapture capture;
    world.CallLater(owner, "Broken", 0.0f, [] { throw std::runtime_error("no target"); });
    world.CallLater(owner, "After", 0.0f, [this] { log.push_back("after"); });
    EXPECT_NO_THROW(world.Step());
    EXPECT_EQ(log, std::vector<std::string>{"after"});
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"The deferred call \"Broken\" failed: no target"});
}

// Half a second is 30 frames, so the wait begun on frame 1 ends on frame 31. With the scale at
// zero, 0.1 unscaled seconds still take 6 frames, giving 37.
TEST_F(Scheduling, RoutineWaitsFramesAndSeconds) {
    world.StartRoutine(owner, Waiter(log, world));
    EXPECT_EQ(log, std::vector<std::string>{"start"}) << "runs at once up to its first wait";
    Run(1);
    EXPECT_EQ(log.back(), "frame 1");
    Run(29);
    EXPECT_EQ(log.back(), "frame 1");
    Run(1);
    EXPECT_EQ(log.back(), "half 31");
    world.Time().SetTimeScale(0.0f);
    Run(6);
    EXPECT_EQ(log.back(), "unscaled 37") << "unscaled waits run on while paused";
}

TEST_F(Scheduling, ScaledWaitFreezesWhilePaused) {
    world.Time().SetTimeScale(0.0f);
    world.StartRoutine(owner, Waiter(log, world));
    Run(200);
    EXPECT_EQ(log.back(), "frame 1");
}

TEST_F(Scheduling, WaitUntilIsTestedOncePerFrame) {
    bool flag = false;
    world.StartRoutine(owner, UntilFlag(log, flag));
    Run(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Run(1);
    EXPECT_EQ(log, std::vector<std::string>{"flag"});
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Scheduling, RoutinesEndWithTheirOwnerOrOnStop) {
    bool flag = false;
    auto id = world.StartRoutine(owner, UntilFlag(log, flag));
    EXPECT_TRUE(world.Routines().IsRunning(id));
    world.Routines().Stop(id);
    Host* other = world.CreateObject("Other")->AddComponent<Host>();
    world.StartRoutine(other, UntilFlag(log, flag));
    other->Owner()->SetActive(false);
    // Raised only after one routine was stopped by id and the other's owner was deactivated; a
    // survivor of either would now log.
    flag = true;
    Run(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Scheduling, TimeScaleStretchesOnlyTheScaledClock) {
    world.Time().SetTimeScale(2.0f);
    Run(60);
    EXPECT_NEAR(world.Time().Time(), 2.0f, 1e-4f);
    EXPECT_NEAR(world.Time().UnscaledTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(world.Time().Delta(), 2.0f / 60.0f, 1e-6f);
    world.Time().SetTimeScale(-1.0f);
    EXPECT_EQ(world.Time().TimeScale(), 0.0f);
}
