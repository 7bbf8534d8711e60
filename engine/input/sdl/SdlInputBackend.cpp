/*
 * Translates SDL events into calls on the shared Input, with HandleEvent as the entry that sorts
 * them by type. Fingers, and the mouse while it acts as one, go through a table of ten slots whose
 * index is the id Input sees: a down event claims a slot, moves look it up and an up event frees
 * it. Window positions grow downwards and are flipped with the stored height, so SetScreenSize has
 * to run before positions are meaningful. Losing focus empties the table and forgets a held mouse
 * button.
 */
#include "engine/input/sdl/SdlInputBackend.h"

#include <optional>

namespace engine {

namespace {

struct ScanKey {
    SDL_Scancode code;
    Key key;
};

// clang-format off
constexpr ScanKey kScanKeys[] = {
    {SDL_SCANCODE_LEFT, Key::LEFT}, {SDL_SCANCODE_RIGHT, Key::RIGHT},
    {SDL_SCANCODE_UP, Key::UP}, {SDL_SCANCODE_DOWN, Key::DOWN},
    {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_R, Key::R}, {SDL_SCANCODE_F, Key::F}, {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_SPACE, Key::SPACE}, {SDL_SCANCODE_RETURN, Key::ENTER},
    {SDL_SCANCODE_KP_ENTER, Key::ENTER}, {SDL_SCANCODE_ESCAPE, Key::ESCAPE},
    {SDL_SCANCODE_TAB, Key::TAB}, {SDL_SCANCODE_BACKSPACE, Key::BACKSPACE},
    {SDL_SCANCODE_LCTRL, Key::LEFT_CTRL}, {SDL_SCANCODE_LSHIFT, Key::LEFT_SHIFT},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_1, Key::NUM_1}, {SDL_SCANCODE_2, Key::NUM_2}, {SDL_SCANCODE_3, Key::NUM_3},
    {SDL_SCANCODE_4, Key::NUM_4}, {SDL_SCANCODE_5, Key::NUM_5}, {SDL_SCANCODE_6, Key::NUM_6},
    {SDL_SCANCODE_7, Key::NUM_7}, {SDL_SCANCODE_8, Key::NUM_8}, {SDL_SCANCODE_9, Key::NUM_9},
    {SDL_SCANCODE_0, Key::NUM_0},
};
// clang-format on

std::optional<Key> KeyOf(SDL_Scancode code) {
    for (const ScanKey& entry : kScanKeys) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return std::nullopt;
}

}  // namespace

SdlInputBackend::SdlInputBackend(Input& input) : input_(input) {
    // Agrees with mouseAsFinger_, which starts true: the mouse alone can then produce touches.
    input_.SetTouchSupported(true);
}

void SdlInputBackend::SetScreenSize(int width, int height) {
    // Finger positions are multiplied by this size, so a zero or negative one is raised to 1 to
    // keep them from collapsing or mirroring.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void SdlInputBackend::SetMouseActsAsFinger(bool on) {
    mouseAsFinger_ = on;
    // When the mouse is not a finger, the answer depends on the touch devices SDL knows of at the
    // moment of this call.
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
                // Held fingers lose their slots, so a later move or lift of one finds no id and
                // injects nothing until it comes down anew.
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
    // SDL gives finger positions as fractions of the window. At 1280 by 720, (0.25, 0.25) is pixel
    // (320, 180) from the top and becomes (320, 540).
    const Vec2 at = FromPixels(e.x * static_cast<float>(width_), e.y * static_cast<float>(height_));
    // Only a down event may claim a slot. An eleventh finger gets -1, and its events are
    // swallowed.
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
    // The mouse shares the slots with real fingers: pressed while one finger holds id 0, it
    // becomes touch 1.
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
        // Reached only with the button held, since a finger has no hovering to report.
        const int32_t id = FingerId(kMouseFinger, false);
        if (id >= 0) {
            input_.InjectTouchMove(id, at);
        }
    }
    return true;
}

bool SdlInputBackend::HandleKey(const SDL_KeyboardEvent& e, bool down) {
    // SDL repeats the down event while a key is held; dropping the repeats leaves one
    // InjectKeyDown per press.
    if (e.repeat != 0) {
        return true;
    }
    if (std::optional<Key> key = KeyOf(e.keysym.scancode)) {
        down ? input_.InjectKeyDown(*key) : input_.InjectKeyUp(*key);
    }
    return true;
}

// Looks for a slot the finger already holds before claiming one, so a second down for it keeps its
// id. With ids 0 and 1 held and 0 lifted, the next finger gets 0.
int32_t SdlInputBackend::FingerId(SDL_FingerID finger, bool claim) {
    for (size_t i = 0; i < kMaxFingers; ++i) {
        // The flag is tested first because fingers_ has no initial values; an entry means
        // something only while its slot is used.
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
