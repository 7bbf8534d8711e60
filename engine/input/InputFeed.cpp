#include "engine/input/InputFeed.h"

#include "engine/input/Input.h"

namespace engine {

InputFeed::InputFeed(Input& input, float screenHeight) : input_(input), screenHeight_(screenHeight) {
    input_.SetTouchSupported(true);
}

void InputFeed::OnPointerDown(int32_t pointerId, Vec2 position) {
    input_.InjectTouchDown(pointerId, ToScreen(position));
}

void InputFeed::OnPointerMove(int32_t pointerId, Vec2 position) {
    input_.InjectTouchMove(pointerId, ToScreen(position));
}

void InputFeed::OnPointerUp(int32_t pointerId, Vec2 position) {
    input_.InjectTouchUp(pointerId, ToScreen(position));
}

void InputFeed::OnKeyDown(Key key) { input_.InjectKeyDown(key); }

void InputFeed::OnKeyUp(Key key) { input_.InjectKeyUp(key); }

}  // namespace engine
