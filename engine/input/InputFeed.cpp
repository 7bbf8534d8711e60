/*
 * Forwards front-end events to Input, flipping positions on the way and turning pointer presses
 * into touches. The mouse therefore appears as finger 0, and Input's separate pointer state is not
 * fed from here.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/Input.h"

namespace engine {

InputFeed::InputFeed(Input& input, float screenHeight)
    : input_(input), screenHeight_(screenHeight) {
    input_.SetTouchSupported(true);
}

// The mouse (pointer 0) also tells where it hovers while held, so aiming goes on seamlessly.
void InputFeed::OnPointerDown(int32_t pointerId, Vec2 position) {
    if (pointerId == 0) {
        // ToScreen flips y only: with a screen height of 720, a picture y of 100 becomes 620.
        input_.InjectHover(ToScreen(position));
    }
    input_.InjectTouchDown(pointerId, ToScreen(position));
}

void InputFeed::OnPointerMove(int32_t pointerId, Vec2 position) {
    if (pointerId == 0) {
        input_.InjectHover(ToScreen(position));
    }
    // Input ignores a move for a finger that has no touch.
    input_.InjectTouchMove(pointerId, ToScreen(position));
}

void InputFeed::OnPointerUp(int32_t pointerId, Vec2 position) {
    // The hover position stays where the last down, move or hover put it.
    input_.InjectTouchUp(pointerId, ToScreen(position));
}

void InputFeed::OnKeyDown(Key key) {
    input_.InjectKeyDown(key);
}

void InputFeed::OnKeyUp(Key key) {
    input_.InjectKeyUp(key);
}

void InputFeed::OnHover(Vec2 position) {
    input_.InjectHover(ToScreen(position));
}

void InputFeed::OnWheel(int steps) {
    input_.InjectWheel(steps);
}

void InputFeed::OnPadAxis(PadAxis axis, float value) {
    input_.InjectPadAxis(axis, value);
}

void InputFeed::OnPadCount(int count) {
    input_.InjectPadCount(count);
}

}  // namespace engine
