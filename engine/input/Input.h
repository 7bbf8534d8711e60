#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/AxisTable.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

// The input state of one frame: touches, the mouse pointer, keys and named axes. A backend
// (or a test) injects raw events at any time; Advance, once per frame, applies them, so every
// reader in a frame sees the same state. Screen positions are in pixels with the origin at the
// bottom-left corner and y pointing up, so an angle measured on screen is counter-clockwise.
//
// Each key, the pointer and each finger changes state at most once per frame in a way a reader
// could miss: a key pressed and released between two frames reads pressed in one frame and
// released in the next, and a tap that begins and ends between two frames shows as BEGAN, then
// ENDED. The later events wait for the next frame.
class Input {
public:
    Input();

    // --- Injection (applied at the next Advance)
    void InjectTouchDown(int32_t fingerId, Vec2 position);
    void InjectTouchMove(int32_t fingerId, Vec2 position);
    void InjectTouchUp(int32_t fingerId, Vec2 position);
    void InjectTouchCancel(int32_t fingerId);
    void InjectPointerDown(Vec2 position);
    void InjectPointerMove(Vec2 position);
    void InjectPointerUp(Vec2 position);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    // The window lost focus: held keys and the pointer are released, touches cancelled.
    void InjectFocusLost();
    // Where the mouse hovers with no button held (for aiming from the keyboard).
    void InjectHover(Vec2 position) { hover_ = position; }
    // Wheel notches since the last event, positive away from the player; summed per frame.
    void InjectWheel(int steps) { pendingWheel_ += steps; }
    // A game controller's axis now reads `value` (kept until the next report).
    void InjectPadAxis(PadAxis axis, float value);
    // How many game controllers are attached; at 0 every pad axis reads 0.
    void InjectPadCount(int count);

    // --- Frame
    void Advance();

    // --- Touches, in the order the fingers came down
    bool TouchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    size_t TouchCount() const { return touches_.size(); }
    const Touch& TouchAt(size_t index) const { return touches_[index]; }
    const Touch* FindTouch(int32_t fingerId) const;

    // --- Mouse pointer
    Vec2 PointerPosition() const { return pointer_.position; }
    Vec2 PointerPressPosition() const { return pointer_.pressPosition; }
    Vec2 PointerDelta() const { return pointer_.delta; }
    bool PointerHeld() const { return pointer_.held; }
    bool PointerPressed() const { return pointer_.pressed; }
    bool PointerReleased() const { return pointer_.released; }

    // --- Mouse hover and wheel
    Vec2 HoverPosition() const { return hover_; }
    int WheelSteps() const { return wheel_; }

    // --- Game controllers
    int PadCount() const { return padCount_; }
    float PadAxisValue(PadAxis axis) const {
        return axis < PadAxis::COUNT ? padAxes_[static_cast<size_t>(axis)] : 0.0f;
    }

    // --- Keys
    bool KeyHeld(Key key) const { return keysHeld_[Index(key)]; }
    bool KeyPressed(Key key) const { return keysPressed_[Index(key)]; }
    bool KeyReleased(Key key) const { return keysReleased_[Index(key)]; }

    // --- Axes: -1, 0 or 1 from the held keys. An unknown axis reads 0 and is logged once.
    float Axis(std::string_view name) const;
    AxisTable& Axes() { return axes_; }
    const AxisTable& Axes() const { return axes_; }

    static constexpr size_t kMaxTouches = 16;

private:
    enum class Kind : uint8_t {
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        TOUCH_CANCEL,
        POINTER_DOWN,
        POINTER_MOVE,
        POINTER_UP,
        KEY_DOWN,
        KEY_UP,
        FOCUS_LOST
    };
    struct Event {
        Kind kind;
        Key key = Key::COUNT;
        int32_t fingerId = 0;
        Vec2 position;
    };
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        Vec2 delta;
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    // Events of one Advance that must wait a frame, and what they hold back after them.
    struct Deferral {
        std::vector<int32_t> fingers;
        std::bitset<kKeyCount> keys;
        bool pointer = false;
        bool everything = false;
    };

    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void BeginFrame();
    // Each returns false when the event must wait for the next frame.
    bool Apply(const Event& e);
    bool ApplyTouch(const Event& e);
    bool ApplyPointer(const Event& e);
    bool ApplyKey(const Event& e);
    bool ApplyFocusLost();
    bool IsHeldBack(const Event& e) const;
    void HoldBack(const Event& e);
    Touch* FindTouchMutable(int32_t fingerId);

    std::vector<Event> pending_;
    std::vector<Event> applying_;
    Deferral deferral_;
    std::vector<Touch> touches_;
    Pointer pointer_;
    std::bitset<kKeyCount> keysHeld_;
    std::bitset<kKeyCount> keysPressed_;
    std::bitset<kKeyCount> keysReleased_;
    AxisTable axes_ = AxisTable::Defaults();
    mutable std::vector<std::string> unknownAxes_;
    bool touchSupported_ = false;
    Vec2 hover_;
    int pendingWheel_ = 0;
    int wheel_ = 0;
    std::array<float, kPadAxisCount> padAxes_{};
    int padCount_ = 0;
};

}  // namespace engine
