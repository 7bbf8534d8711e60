/*
 * Checks a component that starts a default animation state on its object's animator, optionally
 * after a delay, passes named animation events to a list of handlers, and can play another state
 * when a button is clicked. The fixture registers three states on one banner, and each test
 * adjusts the component's settings before the first world step, which is when they take effect.
 * Time advances only through world steps, so the results are repeatable.
 */
#include "game/effects/AnimatorDefaultState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/scene/World.h"
#include "engine/states/StateAnimator.h"

namespace {

using game::AnimatorDefaultState;

// Records which handler heard of which object.
struct FinishProbe {
    std::vector<std::string> heard;
    void First(engine::SceneObject* object) { heard.push_back("first " + object->Name()); }
    void Second(engine::SceneObject* object) { heard.push_back("second " + object->Name()); }
};

// A banner with "Idle" (looping, with the event "shown" at 0.5 s), "Press" and "Spin" states,
// driven on scaled time: the paused game stops the animator but not the start delay.
class AnimatorDefaultStateTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared: the input system and the banner need
    // the world, and the animator needs the banner.
    engine::World world;
    engine::InputSystem input{world};
    engine::SceneObject* banner = world.CreateObject("Banner");
    engine::StateAnimator* animator = banner->AddComponent<engine::StateAnimator>();
    AnimatorDefaultState* state = nullptr;
    FinishProbe probe;

    AnimatorDefaultStateTest() {
        animator->AddState({"Idle", 1.0f, {1.0f, true, {{0.5f, "shown"}}}});
        animator->AddState({"Press", 1.0f, {0.5f, false, {}}});
        animator->AddState({"Spin", 1.0f, {0.5f, false, {}}});
        state = banner->AddComponent<AnimatorDefaultState>();
        state->defaultState = "Idle";
    }
    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient that falls
        // just short of an integer does not lose a frame.
        const int frames = static_cast<int>(seconds / world.Time().FixedStep() + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
};

TEST_F(AnimatorDefaultStateTest, PlaysTheDefaultStateAtOnceWithItsSpeed) {
    state->defaultSpeed = 2.0f;
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->Speed(), 2.0f);
}

TEST_F(AnimatorDefaultStateTest, StartingDelayRunsOnRealTimeWhilePaused) {
    state->startingDelay = 2.0f;
    // Stops scaled time only. Steps still advance real time, so the 2 s delay runs out although
    // the animation clock stands still.
    world.Time().SetTimeScale(0.0f);
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "");
    Seconds(1.9f);
    EXPECT_EQ(animator->CurrentState(), "");
    // Together with the first step and the 1.9 s before it, this carries real time just past 2 s.
    Seconds(0.15f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(state->TimeStartAnimation(), 0.0f);
}

TEST_F(AnimatorDefaultStateTest, ReEnablingStartsTheDefaultStateAgain) {
    world.Step();
    animator->Play("Spin");
    state->SetEnabled(false);
    state->SetEnabled(true);
    // Checked without a step in between: enabling the component restarts the state within the call
    // itself.
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// Two handlers share the name "shown" with another between them. Both must hear the event, in list
// order, and "hidden" must not.
TEST_F(AnimatorDefaultStateTest, EveryHandlerOfTheNameHearsInOrder) {
    state->handlers.resize(3);
    state->handlers[0].name = "shown";
    state->handlers[0].finishEvent.AddListener(
        AnimatorDefaultState::AnimatonFinishEvent::Handler::Bind(&probe, &FinishProbe::First));
    state->handlers[1].name = "hidden";
    state->handlers[1].finishEvent.AddListener(
        AnimatorDefaultState::AnimatonFinishEvent::Handler::Bind(&probe, &FinishProbe::First));
    state->handlers[2].name = "shown";
    state->handlers[2].finishEvent.AddListener(
        AnimatorDefaultState::AnimatonFinishEvent::Handler::Bind(&probe, &FinishProbe::Second));
    world.Step();
    // Reaches the event at 0.5 s but stays well short of its next turn in the 1 s loop, so each
    // matching handler hears it once.
    Seconds(0.5f);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"first Banner", "second Banner"}));
    // Calling the entry point directly with a name reaches only the handlers of that name.
    state->OnAnimationFinish("hidden");
    EXPECT_EQ(probe.heard.back(), "first Banner");
    EXPECT_EQ(probe.heard.size(), 3u);
}

TEST_F(AnimatorDefaultStateTest, ClickOnTheButtonPlaysTheClickState) {
    auto* button = banner->AddComponent<engine::PointerTrigger>();
    button->SetScreenRect({0, 0}, {100, 100});
    state->buttonClickState = "Press";
    // The first step lets the component attach itself to the button. The press and the release
    // then get a step each, so the input system sees them in separate frames.
    world.Step();
    input.State().InjectPointerDown({50, 50});
    world.Step();
    input.State().InjectPointerUp({50, 50});
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Press");
}

TEST_F(AnimatorDefaultStateTest, WithoutAClickStateTheButtonIsLeftAlone) {
    auto* button = banner->AddComponent<engine::PointerTrigger>();
    world.Step();
    // With no click state set, the component registers nothing on the trigger.
    EXPECT_EQ(button->EntryCount(), 0u);
}

}  // namespace
