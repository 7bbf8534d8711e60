#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/input/Input.h"

namespace engine {

// Feeds SDL2 events into an Input: fingers as touches, the mouse as the pointer (or, when it
// acts as a finger, as one more touch), and keys by their position on the keyboard, so WASD
// stays under the left hand on any layout. Positions become screen pixels with the origin at
// the bottom-left; the screen size is the renderer's logical size when it letterboxes (SDL
// rescales mouse and finger events to it) and the window size otherwise.
class SdlInputBackend {
public:
    explicit SdlInputBackend(Input& input);

    void SetScreenSize(int width, int height);
    // On by default: on a desktop the mouse drives everything a finger would.
    void SetMouseActsAsFinger(bool on);

    // Injects what the event means for input. True when the event was input only; window
    // events (focus loss releases everything) are left for the caller as well.
    bool HandleEvent(const SDL_Event& event);

    static constexpr size_t kMaxFingers = 10;

private:
    static constexpr SDL_FingerID kMouseFinger = -2;

    bool HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    bool HandleMouseButton(const SDL_MouseButtonEvent& e, bool down);
    bool HandleMouseMotion(const SDL_MouseMotionEvent& e);
    bool HandleKey(const SDL_KeyboardEvent& e, bool down);
    // The small id a finger keeps while it is down: the lowest free one, as phones number them.
    int32_t FingerId(SDL_FingerID finger, bool claim);
    void ReleaseFinger(SDL_FingerID finger);
    Vec2 FromPixels(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

    Input& input_;
    int width_ = 1;
    int height_ = 1;
    bool mouseAsFinger_ = true;
    bool mouseDown_ = false;
    std::array<SDL_FingerID, kMaxFingers> fingers_;
    std::array<bool, kMaxFingers> fingerUsed_{};
};

}  // namespace engine
