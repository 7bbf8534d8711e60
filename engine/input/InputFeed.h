#pragma once

#include "engine/input/InputSink.h"

namespace engine {

class Input;

// Carries what a front end reports into the game's input state. Every pointer is a finger
// (the mouse too, as on a phone), and positions turn from the picture's top-left pixels into
// the input layer's screen points, which count from the bottom-left corner with y up.
class InputFeed : public InputSink {
public:
    // screenHeight: the height in logical pixels of the picture the positions refer to.
    InputFeed(Input& input, float screenHeight);

    void SetScreenHeight(float screenHeight) { screenHeight_ = screenHeight; }
    bool QuitRequested() const { return quitRequested_; }

    void OnPointerDown(int32_t pointerId, Vec2 position) override;
    void OnPointerMove(int32_t pointerId, Vec2 position) override;
    void OnPointerUp(int32_t pointerId, Vec2 position) override;
    void OnKeyDown(Key key) override;
    void OnKeyUp(Key key) override;
    void OnHover(Vec2 position) override;
    void OnWheel(int steps) override;
    void OnPadAxis(PadAxis axis, float value) override;
    void OnPadCount(int count) override;
    void OnQuit() override { quitRequested_ = true; }

private:
    Vec2 ToScreen(Vec2 picture) const { return {picture.x, screenHeight_ - picture.y}; }

    Input& input_;
    float screenHeight_;
    bool quitRequested_ = false;
};

}  // namespace engine
