/*
 * Hands SDL events built in memory to SdlInputBackend and checks what the connected Input reports.
 * Events change what Input shows only after Advance, which stands for the start of a frame, so
 * each test feeds first, advances, then reads. The tests cover finger ids and coordinates, the
 * mouse as a finger or as a pointer, key mapping, and the loss of focus.
 */
#include <gtest/gtest.h>

#include "engine/input/sdl/SdlInputBackend.h"

namespace engine {
namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The default
// device is an ordinary touch device; SDL_MOUSE_TOUCHID marks touches that SDL derives from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions are whole pixels, unlike those of fingers. `which` set to SDL_TOUCH_MOUSEID
// marks a mouse event that SDL derives from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Just the scancode is filled in and the key symbol stays zero, so these tests pass only if keys
// are mapped by their physical position.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

// An 800 x 600 screen: SDL's top-left origin becomes our bottom-left one.
class SdlInputBackendTest : public ::testing::Test {
protected:
    Input input;
    SdlInputBackend backend{input};
    void SetUp() override { backend.SetScreenSize(800, 600); }
    // HandleEvent must give true even for input it drops, such as a made-up touch or an unmapped
    // key. True means the event was a matter of input, not that it changed anything.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(backend.HandleEvent(e)); }
};

TEST_F(SdlInputBackendTest, FingersBecomeTouchesWithSmallIdsInScreenPixels) {
    // x is 0.25 * 800 = 200 and y is 600 - 0.25 * 600 = 450. SDL's id 9001 becomes 0 and 42
    // becomes 1, in order of arrival.
    Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Feed(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // made up from the mouse
    input.Advance();
    ASSERT_EQ(input.TouchCount(), 2u);
    EXPECT_EQ(input.TouchAt(0).fingerId, 0);
    EXPECT_EQ(input.TouchAt(0).position, (Vec2{200, 450}));
    EXPECT_EQ(input.TouchAt(1).fingerId, 1);
    EXPECT_EQ(input.TouchAt(1).position, (Vec2{400, 0}));

    // Motion and release land in the same frame. One touch with phase ENDED remains, at the
    // position it had moved to.
    Feed(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
    Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    input.Advance();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::ENDED);
    EXPECT_EQ(input.FindTouch(0)->position, (Vec2{400, 450}));

    // The other finger still holds id 1, so the new one gets the freed 0.
    Feed(Finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f));  // takes the lowest free id again
    input.Advance();
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::BEGAN);
    EXPECT_EQ(input.FindTouch(0)->position, (Vec2{0, 600}));
}

TEST_F(SdlInputBackendTest, MouseActsAsAFingerByDefault) {
    EXPECT_TRUE(input.TouchSupported());
    Feed(MouseMotion(10, 10));  // hovering is no touch
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // made up from a finger
    input.Advance();
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.TouchAt(0).position, (Vec2{100, 500}));
    // A mouse that acts as a finger must not press the pointer too, or one click would count
    // twice.
    EXPECT_FALSE(input.PointerPressed());
    Feed(MouseMotion(110, 100));
    input.Advance();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::MOVED);
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 110, 100));
    input.Advance();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::ENDED);
}

TEST_F(SdlInputBackendTest, MouseAsPointerWhenNotAFinger) {
    backend.SetMouseActsAsFinger(false);
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    // Both events fall into one frame, yet the press keeps its own position, y = 600 - 100 = 500,
    // while the pointer has already moved on to y = 600 - 90 = 510.
    Feed(MouseMotion(120, 90));
    input.Advance();
    EXPECT_EQ(input.TouchCount(), 0u);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPressPosition(), (Vec2{100, 500}));
    EXPECT_EQ(input.PointerPosition(), (Vec2{120, 510}));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 120, 90));
    input.Advance();
    EXPECT_TRUE(input.PointerReleased());
}

TEST_F(SdlInputBackendTest, KeysMapByPositionAndIgnoreRepeats) {
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_7));
    // The keypad's Enter shares Key::ENTER with the main one.
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F5));  // not one of ours
    input.Advance();
    EXPECT_TRUE(input.KeyPressed(Key::A));
    EXPECT_TRUE(input.KeyPressed(Key::NUM_7));
    EXPECT_TRUE(input.KeyPressed(Key::ENTER));
    EXPECT_EQ(input.Axis("Horizontal"), -1.0f);
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1));  // a late auto-repeat
    input.Advance();
    EXPECT_TRUE(input.KeyReleased(Key::A));
    // One more frame, since a repeat wrongly taken as a press would leave the key held here.
    input.Advance();
    EXPECT_FALSE(input.KeyHeld(Key::A));
}

TEST_F(SdlInputBackendTest, FocusLossReleasesAndIsLeftForTheWindowToo) {
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    input.Advance();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // False lets the caller pass the event on to the window code, although the backend has acted
    // on it.
    EXPECT_FALSE(backend.HandleEvent(focus));
    input.Advance();
    EXPECT_TRUE(input.KeyReleased(Key::RIGHT));
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::CANCELLED);
    // No finger-up came for the earlier touch, so id 0 is free only if the loss of focus also
    // dropped the finger's mapping.
    Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));  // the same finger afresh gets id 0 again
    input.Advance();
    input.Advance();
    // Two frames on, the new touch must still be there and not have been removed along with the
    // cancelled one.
    ASSERT_NE(input.FindTouch(0), nullptr);
}

}  // namespace
}  // namespace engine
