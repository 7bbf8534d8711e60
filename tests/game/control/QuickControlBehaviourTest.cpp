/*
 * Drives an on-screen stick and its jump button with injected fingers or a mouse pointer and
 * checks the control events that come out. StickWorld builds a small canvas by hand, attaches the
 * behaviour and binds a log to it; the tests then inject input, run frames and compare logged
 * lines such as "Stop" with what they expect. Injected input takes effect in the frame that
 * follows it. Rules that hold for both input paths are run by touch and by pointer, and the
 * remaining tests cover fingers, timing and buttons.
 */
#include "game/control/QuickControlBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "ControlFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"

namespace {

using control_test::ControlLog;
using control_test::ControlWorld;
using engine::Vec2;
using game::QuickControlBehaviour;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Vec2 kRing{250, 250};  // the ring's centre at rest, on the 1280 x 720 screen

// The stick's area covers the bottom-left 600 x 600 of the screen; its ring (200 across, or
// `ringSize`) rests at (250, 250) with the knob inside; the jump button sits at (450, 50).
class StickWorld : public ControlWorld {
public:
    QuickControlBehaviour* stick = nullptr;
    ControlLog log;

    explicit StickWorld(bool touch, float ringSize = 200) {
        In().SetTouchSupported(touch);
        engine::SceneObject* area = Rect("Stick", canvas, {0, 0}, {600, 600});
        area->AddComponent<engine::PointerTrigger>();
        // The middle pivot makes a position mean the ring's centre, and the area starts in the
        // screen's corner, so RingAt() can be compared with press points directly.
        engine::SceneObject* base = Rect("Base", area, kRing, {ringSize, ringSize}, {0.5f, 0.5f});
        engine::SceneObject* knob = Rect("Stick", base, {0, 0}, {80, 80}, {0.5f, 0.5f});
        // Anchored to the ring's middle, the knob reads (0, 0) at rest and its offset from the
        // centre when pushed.
        knob->FindComponent<engine::UIRect>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        engine::SceneObject* jump = Rect("ButtonJump", area, {450, 50}, {100, 100});
        jump->AddComponent<engine::UIImage>();
        jump->AddComponent<engine::UIButton>();
        stick = area->AddComponent<QuickControlBehaviour>();
        Frame();
        // Bound after the first frame, so the log holds only what is raised from here on.
        stick->AddHandler(QuickControlBehaviour::Handler::Bind(&log, &ControlLog::On));
    }

    Vec2 Knob() const { return stick->rtrfAnalog->AnchoredPosition(); }
    Vec2 RingAt() const { return stick->rtrfBase->AnchoredPosition(); }

    // One press at `from`, dragged to `to`, held there.
    void PressAndDrag(Vec2 from, Vec2 to, int32_t finger = 1) {
        if (In().TouchSupported()) {
            In().InjectTouchDown(finger, from);
            // The press gets a frame of its own, so the stick has it before the move arrives.
            Frame();
            In().InjectTouchMove(finger, to);
        } else {
            In().InjectPointerDown(from);
            Frame();
            In().InjectPointerMove(to);
        }
        Frame();
    }
    void Lift(Vec2 at, int32_t finger = 1) {
        if (In().TouchSupported()) {
            In().InjectTouchUp(finger, at);
        } else {
            In().InjectPointerUp(at);
        }
        Frame();
    }
};

// `angle` is in radians, counter-clockwise from the right and kept from 0 up to 2 pi; `strength`
// is the drag's length over the travel of 115, held between 0.2 and 1.
struct DragCase {
    const char* name;
    Vec2 drag;  // from the ring's centre
    float angle;
    float strength;
};

struct StickCase {
    DragCase drag;
    bool touch;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of its
// bytes, so it must stay in StickCase's namespace.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.drag.name << (c.touch ? " by touch" : " by pointer");
}

class StickDrags : public testing::TestWithParam<StickCase> {};

TEST_P(StickDrags, ReportTheAngleAndStrengthAndPushTheKnob) {
    const DragCase& c = GetParam().drag;
    StickWorld w(GetParam().touch);
    // Pressing exactly at the ring's centre keeps the ring in place, so the table's drag is the
    // whole offset.
    w.PressAndDrag(kRing, kRing + c.drag);
    ASSERT_EQ(w.log.lines.size(), 1u);
    // Angle and strength are compared as text with four decimals: a drag of (0, 50) gives pi / 2
    // and 50 / 115, which reads "Move 1.5708 0.4348".
    const std::string expected = fmt::format("Move {0:.4f} {1:.4f}", c.angle, c.strength);
    EXPECT_EQ(w.log.lines[0], expected);
    const Vec2 knob = w.Knob();
    // The knob follows the reported strength, not the raw drag: 10 units of drag put it 0.2 * 115
    // = 23 from the centre, and 200 units only 115.
    EXPECT_NEAR(knob.x, c.strength * std::cos(c.angle) * 115.0f, 1e-3f);
    EXPECT_NEAR(knob.y, c.strength * std::sin(c.angle) * 115.0f, 1e-3f);
    EXPECT_NEAR(knob.Length(), c.strength * 115.0f, 1e-3f) << "never closer than 23";
}

const DragCase kDrags[] = {
    {"a short drag reports the least strength", {10, 0}, 0.0f, 0.2f},
    {"up", {0, 50}, kPi / 2, 50.0f / 115.0f},
    {"left, far beyond the travel", {-200, 0}, kPi, 1.0f},
    {"down, exactly the travel", {0, -115}, 3 * kPi / 2, 1.0f},
    {"up and right", {60, 60}, kPi / 4, std::sqrt(7200.0f) / 115.0f},
    {"down and right is never negative", {60, -60}, 7 * kPi / 4, std::sqrt(7200.0f) / 115.0f},
};

std::vector<StickCase> BothPaths() {
    std::vector<StickCase> cases;
    for (const DragCase& d : kDrags) {
        cases.push_back({d, true});
        cases.push_back({d, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, StickDrags, testing::ValuesIn(BothPaths()));

class StickPaths : public testing::TestWithParam<bool> {};

TEST_P(StickPaths, ReleaseStopsAndPutsEverythingBack) {
    StickWorld w(GetParam());
    w.PressAndDrag({230, 260}, {300, 260});
    EXPECT_EQ(w.RingAt(), Vec2(230, 260)) << "the ring jumps under the press";
    w.Lift({300, 260});
    // Take() empties the log as it returns it, so later checks see only newer lines.
    EXPECT_EQ(w.log.Take().back(), "Stop");
    EXPECT_EQ(w.Knob(), Vec2(0, 0));
    EXPECT_EQ(w.RingAt(), kRing);
    EXPECT_FALSE(w.stick->IsCaptured());
}

TEST_P(StickPaths, DisabledInputStopsAHeldStickAndCountsItsRequests) {
    StickWorld w(GetParam());
    w.PressAndDrag(kRing, kRing + Vec2{50, 0});
    w.log.Take();
    w.stick->DisableInput(true);
    EXPECT_EQ(w.log.Take(), std::vector<std::string>{"Stop"}) << "a capture ends when disabled";
    EXPECT_FALSE(w.stick->IsCaptured());
    // The lift comes while input is off and must raise no second Stop, which the empty log below
    // confirms.
    w.Lift(kRing + Vec2{50, 0});
    // The count of requests runs 2 and back to 1 here; input returns only at 0.
    w.stick->DisableInput(true);
    w.stick->DisableInput(false);
    w.PressAndDrag(kRing, kRing + Vec2{50, 0});
    EXPECT_TRUE(w.log.Take().empty()) << "two disables, one enable: still off";
    w.Lift(kRing + Vec2{50, 0});
    w.stick->DisableInput(false);
    w.stick->DisableInput(false);  // unmatched: absorbed
    EXPECT_EQ(w.stick->disabledInputs, 0);
    w.PressAndDrag(kRing, kRing + Vec2{50, 0});
    EXPECT_EQ(w.log.Take().size(), 1u);
}

TEST_P(StickPaths, APressBeyondReachMovesNothing) {
    StickWorld w(GetParam(), 600);  // a ring large enough to be touched out of reach
    // The press is about 283 from the centre, yet inside this ring, whose half side is 300; the
    // usual ring of 200 would not be hit at all.
    w.PressAndDrag(kRing + Vec2{200, 200}, kRing + Vec2{250, 200});
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_EQ(w.RingAt(), kRing);
}

INSTANTIATE_TEST_SUITE_P(TouchAndPointer, StickPaths, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "touch" : "pointer";
                         });

TEST(StickPointer, AClickWithoutADragRaisesNothing) {
    StickWorld w(false);
    w.In().InjectPointerDown({230, 250});
    w.Frame();
    // No Move was raised, so the release raises no Stop and, unlike after a drag, does not put the
    // ring back.
    w.Lift({230, 250});
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_EQ(w.RingAt(), Vec2(230, 250)) << "the ring stays where it was pressed";
}

TEST(StickTouch, OnlyTheFirstFingerInsideTheRingDrivesIt) {
    StickWorld w(true);
    w.In().InjectTouchDown(1, kRing);
    w.In().InjectTouchDown(2, {900, 300});  // outside the ring: never the stick's
    w.Frame();
    w.In().InjectTouchDown(3, kRing + Vec2{10, 10});  // inside, but the stick is taken
    w.Frame();
    w.In().InjectTouchMove(3, kRing + Vec2{90, 0});
    w.In().InjectTouchMove(2, {950, 300});
    w.Frame();
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_EQ(w.stick->operatingFingerId, 1);
    w.In().InjectTouchUp(3, kRing);
    w.Frame();
    EXPECT_TRUE(w.log.lines.empty()) << "another finger's end is not the stick's";
}

TEST(StickTouch, ACancelledTouchEndsLikeALiftedOne) {
    StickWorld w(true);
    w.PressAndDrag(kRing, kRing + Vec2{0, 60});
    w.log.Take();
    w.In().InjectTouchCancel(1);
    w.Frame();
    EXPECT_EQ(w.log.Take(), std::vector<std::string>{"Stop"});
    EXPECT_EQ(w.stick->operatingFingerId, -1);
}

TEST(StickTouch, AFingerLiftedWhilePausedIsLetGoWhenItIsGone) {
    StickWorld w(true);
    w.PressAndDrag(kRing, kRing + Vec2{0, 60});
    w.log.Take();
    // The time scale stays 0 to the end, so the Stop has to arrive during the pause; the lift's
    // frame and the extra one are checked together.
    w.world.Time().SetTimeScale(0.0f);
    w.In().InjectTouchMove(1, kRing + Vec2{0, -60});
    w.Frame();
    EXPECT_TRUE(w.log.lines.empty()) << "paused: moves are ignored";
    w.Lift(kRing);
    w.Frame();
    EXPECT_EQ(w.log.Take(), std::vector<std::string>{"Stop"});
    EXPECT_EQ(w.stick->operatingFingerId, -1);
}

TEST(StickTouch, DelayedInputIsIgnoredForHalfASecond) {
    StickWorld w(true);
    // A frame is 0.1 s: two for the drag, one for the lift and three more make 0.6 s, past the
    // half second.
    w.stick->DelayInput();
    w.PressAndDrag(kRing, kRing + Vec2{0, 60});  // 0.2 s
    EXPECT_TRUE(w.log.lines.empty());
    w.Lift(kRing);
    w.Frame(3);  // 0.6 s
    w.PressAndDrag(kRing, kRing + Vec2{0, 60});
    EXPECT_EQ(w.log.lines.size(), 1u);
    EXPECT_EQ(w.stick->timeDelayInput, 0.0f);
}

TEST(StickButtons, JumpRaisesItsControlEventAndCanBeSwitchedOff) {
    StickWorld w(true);
    w.In().InjectTouchDown(5, {500, 100});
    w.Frame();
    w.In().InjectTouchUp(5, {500, 100});
    w.Frame();
    EXPECT_EQ(w.log.Take(), std::vector<std::string>{"Jump"});
    w.stick->ToggleJump(false);
    EXPECT_FALSE(w.stick->buttonJump->Interactable());
    w.In().InjectTouchDown(5, {500, 100});
    w.Frame();
    w.In().InjectTouchUp(5, {500, 100});
    w.Frame();
    EXPECT_TRUE(w.log.lines.empty());
    // The given name is passed on as the event, and switching jump off does not hold it back.
    w.stick->UserInput("Reload");
    EXPECT_EQ(w.log.Take(), std::vector<std::string>{"Reload"});
}

TEST(StickTouch, TheStickAndAButtonWorkWithTwoFingersAtOnce) {
    StickWorld w(true);
    w.In().InjectTouchDown(1, kRing);
    w.In().InjectTouchDown(2, {500, 100});
    w.Frame();
    w.In().InjectTouchMove(1, kRing + Vec2{115, 0});
    w.In().InjectTouchUp(2, {500, 100});
    w.Frame();
    // Clicks arrive with the input, before the stick polls the fingers in its step.
    EXPECT_EQ(w.log.Take(), (std::vector<std::string>{"Jump", "Move 0.0000 1.0000"}));
}

}  // namespace
