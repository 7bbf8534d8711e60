#include "engine/input/sdl/SdlInputBackend.h"

#include <optional>

namespace engine {

namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::LEFT;
        case SDL_SCANCODE_RIGHT: return Key::RIGHT;
        case SDL_SCANCODE_UP: return Key::UP;
        case SDL_SCANCODE_DOWN: return Key::DOWN;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_Q: return Key::Q;
        case SDL_SCANCODE_E: return Key::E;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_F: return Key::F;
        case SDL_SCANCODE_G: return Key::G;
        case SDL_SCANCODE_SPACE: return Key::SPACE;
        case SDL_SCANCODE_RETURN: return Key::ENTER;
        case SDL_SCANCODE_KP_ENTER: return Key::ENTER;
        case SDL_SCANCODE_ESCAPE: return Key::ESCAPE;
        case SDL_SCANCODE_TAB: return Key::TAB;
        case SDL_SCANCODE_BACKSPACE: return Key::BACKSPACE;
        case SDL_SCANCODE_LCTRL: return Key::LEFT_CTRL;
        case SDL_SCANCODE_LSHIFT: return Key::LEFT_SHIFT;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_0: return Key::NUM_0;
        default: break;
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::NUM_1) + (code - SDL_SCANCODE_1));
    }
    return std::nullopt;
}

}  // namespace

SdlInputBackend::SdlInputBackend(Input& input) : input_(input) {
    input_.SetTouchSupported(true);
}

void SdlInputBackend::SetScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void SdlInputBackend::SetMouseActsAsFinger(bool on) {
    mouseAsFinger_ = on;
    input_.SetTouchSupported(on || SDL_GetNumTouchDevices() > 0);
}

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger, event.type);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        case SDL_MOUSEMOTION:
            return HandleMouseMotion(event.motion);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event.key, event.type == SDL_KEYDOWN);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.InjectFocusLost();
                mouseDown_ = false;
                fingerUsed_.fill(false);
            }
            return false;
        default:
            return false;
    }
}

// Touches SDL made up from the mouse are ignored: the mouse is handled as itself.
bool SdlInputBackend::HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    if (e.touchId == SDL_MOUSE_TOUCHID) {
        return true;
    }
    const Vec2 at = FromPixels(e.x * static_cast<float>(width_), e.y * static_cast<float>(height_));
    const int32_t id = FingerId(e.fingerId, type == SDL_FINGERDOWN);
    if (id < 0) {
        return true;
    }
    if (type == SDL_FINGERDOWN) {
        input_.InjectTouchDown(id, at);
    } else if (type == SDL_FINGERMOTION) {
        input_.InjectTouchMove(id, at);
    } else {
        input_.InjectTouchUp(id, at);
        ReleaseFinger(e.fingerId);
    }
    return true;
}

// Mouse events SDL made up from touches are ignored: the fingers are handled as themselves.
bool SdlInputBackend::HandleMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) {
        return true;
    }
    const Vec2 at = FromPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    mouseDown_ = down;
    if (!mouseAsFinger_) {
        down ? input_.InjectPointerDown(at) : input_.InjectPointerUp(at);
        return true;
    }
    const int32_t id = FingerId(kMouseFinger, down);
    if (id < 0) {
        return true;
    }
    if (down) {
        input_.InjectTouchDown(id, at);
    } else {
        input_.InjectTouchUp(id, at);
        ReleaseFinger(kMouseFinger);
    }
    return true;
}

bool SdlInputBackend::HandleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) {
        return true;
    }
    const Vec2 at = FromPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    if (!mouseAsFinger_) {
        input_.InjectPointerMove(at);
    } else if (mouseDown_) {
        const int32_t id = FingerId(kMouseFinger, false);
        if (id >= 0) {
            input_.InjectTouchMove(id, at);
        }
    }
    return true;
}

bool SdlInputBackend::HandleKey(const SDL_KeyboardEvent& e, bool down) {
    if (e.repeat != 0) {
        return true;
    }
    if (std::optional<Key> key = KeyOf(e.keysym.scancode)) {
        down ? input_.InjectKeyDown(*key) : input_.InjectKeyUp(*key);
    }
    return true;
}

int32_t SdlInputBackend::FingerId(SDL_FingerID finger, bool claim) {
    for (size_t i = 0; i < kMaxFingers; ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) {
            return static_cast<int32_t>(i);
        }
    }
    if (!claim) {
        return -1;
    }
    for (size_t i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void SdlInputBackend::ReleaseFinger(SDL_FingerID finger) {
    for (size_t i = 0; i < kMaxFingers; ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) {
            fingerUsed_[i] = false;
        }
    }
}

}  // namespace engine
