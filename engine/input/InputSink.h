#pragma once

#include <cstdint>

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace engine {

// Where a front end delivers the player's input, once per event, before the frame's step.
// Pointers are fingers: the mouse is pointer 0 while a button is held, touches get small ids
// from 1. Positions are logical pixels of the picture (top-left origin, y down), already
// corrected for letterboxing. F11 is the front end's own (fullscreen) and never arrives.
class InputSink {
public:
    virtual ~InputSink() = default;

    virtual void OnPointerDown(int32_t pointerId, Vec2 position) = 0;
    virtual void OnPointerMove(int32_t pointerId, Vec2 position) = 0;
    virtual void OnPointerUp(int32_t pointerId, Vec2 position) = 0;
    virtual void OnKeyDown(Key key) = 0;
    virtual void OnKeyUp(Key key) = 0;
    // The mouse hovers at `position` with no button held.
    virtual void OnHover(Vec2 position) { (void)position; }
    // The wheel turned by `steps` notches (positive away from the player).
    virtual void OnWheel(int steps) { (void)steps; }
    // A game controller's axis reads `value`, from -1 to 1 with y up (triggers 0 to 1).
    virtual void OnPadAxis(PadAxis axis, float value) {
        (void)axis;
        (void)value;
    }
    // Game controllers were plugged in or pulled out: `count` remain.
    virtual void OnPadCount(int count) { (void)count; }
    // The player closed the window; the loop ends after the current frame.
    virtual void OnQuit() = 0;
};

}  // namespace engine
