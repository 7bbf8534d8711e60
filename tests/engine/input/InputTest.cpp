/*
 * Feeds raw key, touch, pointer, wheel and controller events into Input and checks what the game
 * reads afterwards. Key, touch, pointer and wheel events are queued or gathered by the Inject
 * calls and show their effect at the next Advance, which stands for one frame. Several tests put
 * more events into a frame than it can show, and expect the surplus to be spread over later
 * frames. Two helpers turn key and touch state into values that can be compared in one go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// The three answers for one key. Pressed and released mark the single frame of the change, while
// held spans the frames from the press until the release. The defaulted comparison lets a test
// check all three at once.
struct KeyState {
    bool pressed;
    bool held;
    bool released;
    bool operator==(const KeyState&) const = default;
};

KeyState StateOf(const Input& in, Key k) {
    return {in.KeyPressed(k), in.KeyHeld(k), in.KeyReleased(k)};
}

// Lists touches as "finger:phase" separated by spaces, such as "0:began 1:began". The names are
// indexed by the numeric value of the phase, so their order must match the enum's.
std::string Phases(const Input& in) {
    static const char* kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::string out;
    for (size_t i = 0; i < in.TouchCount(); ++i) {
        const Touch& t = in.TouchAt(i);
        out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
               kNames[static_cast<int>(t.phase)];
    }
    return out;
}

TEST(InputKeys, PressHoldReleaseAcrossFrames) {
    Input in;
    in.InjectKeyDown(Key::SPACE);
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::SPACE), (KeyState{true, true, false}));
    in.InjectKeyDown(Key::SPACE);  // a held key's repeat changes nothing
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::SPACE), (KeyState{false, true, false}));
    in.InjectKeyUp(Key::SPACE);
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::SPACE), (KeyState{false, false, true}));
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::SPACE), (KeyState{false, false, false}));
    EXPECT_EQ(StateOf(in, Key::ENTER), (KeyState{false, false, false}));
}

// Presses and releases quicker than a frame are spread over frames instead of being lost.
TEST(InputKeys, TapsBetweenFramesAreNotLost) {
    Input in;
    // Q gets down, up, down within one frame, but a key shows one change per frame: pressed,
    // released, pressed again, then merely held. Each key waits only for itself.
    in.InjectKeyDown(Key::Q);
    in.InjectKeyUp(Key::Q);
    in.InjectKeyDown(Key::Q);
    in.InjectKeyDown(Key::E);
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::Q), (KeyState{true, true, false}));
    EXPECT_EQ(StateOf(in, Key::E), (KeyState{true, true, false}));  // not held back by Q
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::Q), (KeyState{false, false, true}));
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::Q), (KeyState{true, true, false}));
    in.Advance();
    EXPECT_EQ(StateOf(in, Key::Q), (KeyState{false, true, false}));
}

TEST(InputTouches, PhasesFollowAFingerFromDownToGone) {
    Input in;
    in.InjectTouchDown(3, {10, 20});
    in.Advance();
    EXPECT_EQ(Phases(in), "3:began");
    in.Advance();
    EXPECT_EQ(Phases(in), "3:stationary");
    in.InjectTouchMove(3, {14, 23});
    in.InjectTouchMove(3, {16, 28});
    in.Advance();
    EXPECT_EQ(Phases(in), "3:moved");
    const Touch* t = in.FindTouch(3);
    ASSERT_NE(t, nullptr);
    // Both moves fall in one frame, so only the last position counts. Delta is measured from the
    // previous frame's position: (16, 28) minus (10, 20) gives (6, 8). The start position stays
    // where the finger went down.
    EXPECT_EQ(t->position, (Vec2{16, 28}));
    EXPECT_EQ(t->delta, (Vec2{6, 8}));
    EXPECT_EQ(t->startPosition, (Vec2{10, 20}));
    in.InjectTouchMove(3, {16, 28});  // no actual movement
    in.Advance();
    EXPECT_EQ(Phases(in), "3:stationary");
    EXPECT_EQ(in.FindTouch(3)->delta, (Vec2{}));
    in.InjectTouchUp(3, {17, 28});
    in.Advance();
    EXPECT_EQ(Phases(in), "3:ended");
    // The lift carries its own position, which is still readable in the frame that shows "ended";
    // the touch disappears with the next Advance.
    EXPECT_EQ(in.FindTouch(3)->position, (Vec2{17, 28}));
    in.Advance();
    EXPECT_EQ(in.TouchCount(), 0u);
    EXPECT_EQ(in.FindTouch(3), nullptr);
}

TEST(InputTouches, QuickTapsAndRetouchesShowEveryPhase) {
    Input in;
    in.InjectTouchDown(0, {1, 1});
    in.InjectTouchMove(0, {2, 2});
    in.InjectTouchUp(0, {3, 3});
    in.InjectTouchDown(1, {50, 50});
    in.Advance();
    // A move in the same frame as the down is folded into it, so finger 0 begins at (2, 2), not
    // (1, 1). Its lift is held back, since "began" must be visible for a frame.
    EXPECT_EQ(Phases(in), "0:began 1:began");
    EXPECT_EQ(in.FindTouch(0)->position, (Vec2{2, 2}));
    in.InjectTouchUp(1, {50, 50});
    in.InjectTouchDown(1, {60, 60});  // lifted and down again before the next frame
    in.Advance();
    EXPECT_EQ(Phases(in), "0:ended 1:ended");
    EXPECT_EQ(in.FindTouch(0)->position, (Vec2{3, 3}));
    in.Advance();
    // The second down waited for "ended" to be shown, then starts a fresh touch with its own start
    // position.
    EXPECT_EQ(Phases(in), "1:began");
    EXPECT_EQ(in.FindTouch(1)->startPosition, (Vec2{60, 60}));
}

TEST(InputTouches, CancelAndStrayEvents) {
    Input in;
    in.InjectTouchMove(7, {5, 5});  // a finger never seen going down
    in.InjectTouchUp(8, {5, 5});
    in.InjectTouchDown(2, {0, 0});
    in.Advance();
    EXPECT_EQ(Phases(in), "2:began");
    // The cancelled phase is visible for one frame, like "ended", before the touch goes away.
    in.InjectTouchCancel(2);
    in.Advance();
    EXPECT_EQ(Phases(in), "2:cancelled");
    in.Advance();
    EXPECT_EQ(in.TouchCount(), 0u);
}

TEST(InputTouches, FingersBeyondTheLimitAreIgnored) {
    Input in;
    // Puts down three fingers more than fit; the count must stop at the limit.
    for (int32_t i = 0; i < static_cast<int32_t>(Input::kMaxTouches) + 3; ++i) {
        in.InjectTouchDown(i, {float(i), 0});
    }
    in.Advance();
    EXPECT_EQ(in.TouchCount(), Input::kMaxTouches);
}

TEST(InputPointer, PressDragReleaseAndQuickClicks) {
    Input in;
    in.InjectPointerMove({5, 5});
    in.InjectPointerDown({10, 10});
    in.InjectPointerMove({13, 14});
    in.Advance();
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_EQ(in.PointerPressPosition(), (Vec2{10, 10}));
    EXPECT_EQ(in.PointerPosition(), (Vec2{13, 14}));
    // The delta runs from the pointer's initial (0, 0) to the last position, not from the press at
    // (10, 10).
    EXPECT_EQ(in.PointerDelta(), (Vec2{13, 14}));  // all of this frame's movement
    in.InjectPointerUp({20, 20});
    in.Advance();
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_TRUE(in.PointerReleased());
    EXPECT_EQ(in.PointerPosition(), (Vec2{20, 20}));

    in.InjectPointerDown({1, 1});
    in.InjectPointerUp({1, 1});
    in.Advance();
    // A click that begins and ends within one frame shows its press first and its release a frame
    // later.
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_FALSE(in.PointerReleased());
    in.Advance();
    EXPECT_TRUE(in.PointerReleased());
    EXPECT_FALSE(in.PointerPressed());
}

TEST(InputFocus, LosingFocusReleasesEverythingButNotAFreshPress) {
    Input in;
    in.InjectKeyDown(Key::A);
    in.InjectTouchDown(0, {1, 1});
    in.InjectPointerDown({2, 2});
    in.Advance();
    in.InjectKeyDown(Key::D);
    in.InjectFocusLost();
    in.InjectKeyDown(Key::W);  // after the focus loss: waits with it
    in.Advance();
    EXPECT_TRUE(in.KeyPressed(Key::D));  // the focus loss waits a frame for this press
    EXPECT_TRUE(in.KeyHeld(Key::A));
    EXPECT_FALSE(in.KeyHeld(Key::W));
    in.Advance();
    EXPECT_TRUE(in.KeyReleased(Key::A));
    EXPECT_TRUE(in.KeyReleased(Key::D));
    EXPECT_FALSE(in.KeyHeld(Key::A));
    EXPECT_TRUE(in.PointerReleased());
    // Keys and the pointer see an ordinary release, but the finger is cancelled rather than ended,
    // so a game can tell the two apart.
    EXPECT_EQ(Phases(in), "0:cancelled");
    EXPECT_TRUE(in.KeyPressed(Key::W));  // it came after the focus loss, so it survives it
}

TEST(InputAxes, KeysMakeAxisValues) {
    // Opposite keys cancel to 0, even when one is an arrow and the other a letter. Two keys for
    // the same direction do not add up: DOWN with S is still -1.
    const struct {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    } cases[] = {
        {{}, 0, 0},
        {{Key::RIGHT}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::LEFT, Key::RIGHT}, 0, 0},
        {{Key::LEFT, Key::D}, 0, 0},
        {{Key::W, Key::D}, 1, 1},
        {{Key::DOWN, Key::S}, 0, -1},
    };
    for (const auto& c : cases) {
        // A new Input for each case keeps held keys from carrying over to the next.
        Input in;
        for (Key k : c.held) {
            in.InjectKeyDown(k);
        }
        in.Advance();
        EXPECT_EQ(in.Axis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(in.Axis("Vertical"), c.vertical) << c.held.size();
    }
}

TEST(InputAxes, TableIsConfigurableAndUnknownAxesLogOnce) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is replaced before the test ends and before the
    // ASSERT that could return early.
    Log::SetSink([&lines](const Log::Entry& e) { lines.push_back(e.message); });
    Input in;
    // Binding an existing name replaces its keys, the negative ones first. RIGHT no longer counts:
    // Q alone gives -1, where the old binding would have added its own +1.
    in.Axes().Bind({"Horizontal", {Key::Q}, {Key::E}});
    in.InjectKeyDown(Key::RIGHT);
    in.InjectKeyDown(Key::Q);
    in.InjectKeyDown(Key::SPACE);
    in.Advance();
    EXPECT_EQ(in.Axis("Horizontal"), -1.0f);
    EXPECT_EQ(in.Axis("Jump"), 1.0f);
    // Fire1 is a known axis that is simply at rest, so it logs nothing; Fire2 is unknown, reads 0,
    // and logs once for two reads.
    EXPECT_EQ(in.Axis("Fire1"), 0.0f);
    EXPECT_EQ(in.Axis("Fire2"), 0.0f);
    EXPECT_EQ(in.Axis("Fire2"), 0.0f);
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Input: no axis named \"Fire2\"");
}

TEST(InputWheelAndHover, WheelNotchesAddUpOverOneFrameAndHoverStays) {
    Input input;
    input.InjectWheel(1);
    input.InjectWheel(2);
    input.InjectWheel(-1);
    input.InjectHover({40, 50});
    EXPECT_EQ(input.WheelSteps(), 0) << "nothing before the frame";
    input.Advance();
    // The notches sum with their signs: 1 + 2 - 1 = 2.
    EXPECT_EQ(input.WheelSteps(), 2);
    input.Advance();
    EXPECT_EQ(input.WheelSteps(), 0) << "each frame its own notches";
    EXPECT_EQ(input.HoverPosition().x, 40.0f);
    EXPECT_EQ(input.HoverPosition().y, 50.0f);
}

TEST(InputPad, AxesAreHeldWithinRangeAndReadZeroWithoutAController) {
    Input input;
    // Controller values are read back here without any Advance, unlike keys and touches.
    input.InjectPadAxis(PadAxis::LEFT_X, 0.5f);
    EXPECT_EQ(input.PadAxisValue(PadAxis::LEFT_X), 0.0f) << "no controller attached";
    input.InjectPadCount(1);
    const struct {
        PadAxis axis;
        float given;
        float read;
    } cases[] = {{PadAxis::LEFT_X, 0.5f, 0.5f}, {PadAxis::LEFT_Y, -1.5f, -1.0f},
                 {PadAxis::TRIGGER_RIGHT, 2.0f, 1.0f}, {PadAxis::COUNT, 1.0f, 0.0f}};
    // Out-of-range input is clamped, so -1.5 reads as -1 and 2 as 1. COUNT is not a real axis, and
    // a value given for it still reads 0.
    for (const auto& c : cases) {
        input.InjectPadAxis(c.axis, c.given);
        EXPECT_EQ(input.PadAxisValue(c.axis), c.read) << static_cast<int>(c.axis);
    }
    input.InjectPadCount(0);
    EXPECT_EQ(input.PadCount(), 0);
    // LEFT_X was left at 0.5 by the table above, so this 0 comes from the controller being gone.
    EXPECT_EQ(input.PadAxisValue(PadAxis::LEFT_X), 0.0f) << "pulled out: the stick is centred";
}

TEST(InputKeys, NamesRoundTrip) {
    // Covers each key value below the count, so a key without a name of its own, or one sharing a
    // name with another, fails here.
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_FALSE(KeyFromName("left").has_value());  // names are exact
}

}  // namespace
}  // namespace engine
