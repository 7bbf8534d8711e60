/*
 * Moves a StateAnimator through chosen time steps and checks which clip events its listeners hear
 * and where playback then stands. The fixture records event names; a test plays a state, advances
 * it, then compares and empties the record. Time moves through direct Advance calls, except in the
 * paused-game test, which steps the whole world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/states/StateAnimator.h"

namespace engine {
namespace {

// An animator with a looping one-second "Idle" (events at its start, middle and end) and a
// one-shot two-second "Pop", whose events go into `heard`.
class StateAnimatorTest : public ::testing::Test {
protected:
    World world;
    StateAnimator* anim = world.CreateObject("Panel")->AddComponent<StateAnimator>();
    std::vector<std::string> heard;

    void SetUp() override {
        anim->AddState(
            {"Idle", 1.0f, {1.0f, true, {{0.5f, "mid"}, {0.0f, "start"}, {1.0f, "end"}}}});
        // Event times are seconds, not fractions of the clip: about 1 second into this 2 second
        // clip, the paused-game test has already heard "bounce" at 0.8.
        anim->AddState(
            {"Pop", 1.0f, {2.0f, false, {{0.0f, "shown"}, {0.8f, "bounce"}, {9.0f, "done"}}}});
        anim->AddListener([this](std::string_view name) { heard.emplace_back(name); });
    }
    // Hands over the record and leaves it empty, so a check sees only what was reported since the
    // previous one.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
};

using Names = std::vector<std::string>;

TEST_F(StateAnimatorTest, LongStepsReportEveryLoopsEventsInOrder) {
    anim->Play("Idle");
    anim->Advance(2.25f);
    // 2.25 seconds cover two loops and the start of a third. One loop's end and the next one's
    // start fall on the same instant, and the end is reported first.
    EXPECT_EQ(Heard(), (Names{"start", "mid", "end", "start", "mid", "end", "start"}));
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 2.25f);
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);
    anim->Advance(0.25f);  // lands exactly on the middle
    EXPECT_EQ(Heard(), (Names{"mid"}));
    // Moves from 2.5 to 2.75: an event the last step landed on must not be reported twice.
    anim->Advance(0.25f);
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(anim->IsFinished());
}

TEST_F(StateAnimatorTest, OneShotReportsOnceAndStopsAtItsEnd) {
    anim->Play("Pop");
    anim->Advance(0.5f);
    EXPECT_EQ(Heard(), (Names{"shown"}));
    anim->Advance(30.0f);
    EXPECT_EQ(Heard(), (Names{"bounce", "done"}));  // "done" was clamped onto the end
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
    anim->Advance(1.0f);
    EXPECT_TRUE(Heard().empty());

    anim->Play("Pop");  // playing again starts over
    EXPECT_FALSE(anim->IsFinished());
    anim->Advance(0.1f);
    EXPECT_EQ(Heard(), (Names{"shown"}));
}

// Time moves by step x animator speed x state speed, so 0.2 x 2 x 0.5 gives 0.2. A zero or
// negative product holds the clip at 0 instead of running it backwards.
TEST_F(StateAnimatorTest, SpeedsMultiply) {
    const struct {
        float animatorSpeed;
        float stateSpeed;
        float expectedTime;
    } cases[] = {{1, 1, 0.2f}, {2, 1, 0.4f},  {2, 0.5f, 0.2f},
                 {0, 1, 0.0f}, {-3, 1, 0.0f}, {1, -1, 0.0f}};
    for (const auto& c : cases) {
        anim->AddState({"Walk", c.stateSpeed, {1.0f, true, {}}});
        anim->SetSpeed(c.animatorSpeed);
        anim->Play("Walk");
        anim->Advance(0.2f);
        EXPECT_FLOAT_EQ(anim->StateTime(), c.expectedTime)
            << c.animatorSpeed << " x " << c.stateSpeed;
    }
}

TEST_F(StateAnimatorTest, UnscaledTimeRunsWhileTheGameIsPaused) {
    auto* scaled = world.CreateObject("Scaled")->AddComponent<StateAnimator>();
    scaled->AddState({"Idle", 1.0f, {1.0f, true, {}}});
    anim->SetTimeMode(AnimatorTime::UNSCALED);
    anim->Play("Pop");
    scaled->Play("Idle");
    world.Time().SetTimeScale(0.0f);
    // The 60 steps still add up to about 1 second of unscaled time, past "bounce" but short of the
    // end at 2.
    for (int i = 0; i < 60; ++i) {
        world.Step();
    }
    EXPECT_NEAR(anim->StateTime(), 1.0f, 1e-4f);
    EXPECT_EQ(Heard(), (Names{"shown", "bounce"}));
    EXPECT_FLOAT_EQ(scaled->StateTime(), 0.0f);
}

TEST_F(StateAnimatorTest, PlayingFromAListenerEndsTheStep) {
    anim->AddListener([this](std::string_view name) {
        if (name == "mid") {
            anim->Play("Pop");
        }
    });
    anim->Play("Idle");
    // The switch at 0.5 drops the remaining 2.5 seconds, so "Pop" stays at 0 and reports even its
    // event at 0 only on the next Advance.
    anim->Advance(3.0f);
    EXPECT_EQ(Heard(), (Names{"start", "mid"}));
    EXPECT_EQ(anim->CurrentState(), "Pop");
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.0f);
    anim->Advance(0.1f);
    EXPECT_EQ(Heard(), (Names{"shown"}));
}

// The starting point counts as not yet reported, so "mid" at 0.5 is heard; the step then runs to
// 1.25, across the loop's end.
TEST_F(StateAnimatorTest, StartingPartWayReportsFromThere) {
    anim->Play("Idle", 0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    anim->Advance(0.75f);
    EXPECT_EQ(Heard(), (Names{"mid", "end", "start"}));
}

TEST_F(StateAnimatorTest, ListenersCanLeaveWhileBeingTold) {
    uint64_t once = 0;
    int calls = 0;
    // Captures `once` by reference because the id is assigned only after AddListener returns.
    once = anim->AddListener([&](std::string_view) {
        ++calls;
        anim->RemoveListener(once);
    });
    anim->Play("Idle");
    anim->Advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Heard(), (Names{"start", "mid", "end", "start"}));  // the others still hear all
}

// "late" at 0.3 lies past a clip of length 0, so it is pulled back to the end and heard in the
// same step.
TEST_F(StateAnimatorTest, ZeroLengthOneShotReportsAtOnceAndFinishes) {
    anim->AddState({"Flash", 1.0f, {0.0f, false, {{0.0f, "flash"}, {0.3f, "late"}}}});
    anim->Play("Flash");
    anim->Advance(0.01f);
    EXPECT_EQ(Heard(), (Names{"flash", "late"}));
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
}

TEST_F(StateAnimatorTest, ReplacingThePlayingStateRestartsIt) {
    anim->Play("Idle");
    anim->Advance(0.7f);
    anim->AddState({"Idle", 1.0f, {2.0f, true, {}}});
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.0f);
    anim->Advance(1.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.75f);
}

TEST(StateAnimatorSetup, BadStatesAndUnknownNamesAreLogged) {
    std::vector<std::string> lines;
    Log::SetSink([&lines](const Log::Entry& e) { lines.push_back(e.message); });
    World world;
    auto* anim = world.CreateObject("Panel")->AddComponent<StateAnimator>();
    EXPECT_FALSE(anim->AddState({"Back", 1.0f, {-1.0f, false, {}}}));
    // Length 0 is refused here because the state loops; the one-shot "Flash" is accepted with it.
    EXPECT_FALSE(anim->AddState({"Spin", 1.0f, {0.0f, true, {}}}));
    EXPECT_FALSE(anim->HasState("Spin"));
    EXPECT_TRUE(anim->AddState({"Idle", 1.0f, {1.0f, true, {}}}));
    EXPECT_TRUE(anim->Play("Idle"));
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_EQ(anim->CurrentState(), "Idle");
    // The sink refers to the local `lines`, so it is taken out before that vector goes away.
    Log::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "StateAnimator: state \"Back\" has a clip of length -1",
                         "StateAnimator: state \"Spin\" has a clip of length 0 and loops",
                         "StateAnimator: no state \"Missing\"",
                     }));
}

}  // namespace
}  // namespace engine
