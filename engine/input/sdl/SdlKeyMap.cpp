/*
 * Translates SDL key, controller button and controller axis codes into the engine's Key and
 * PadAxis values. Each lookup scans its own constant table from the top and returns the first
 * match, or nullopt when the code has no row. Nothing here changes at run time, so the lookups
 * need no set-up and no particular order. Another input is supported by adding a row, not by
 * changing a function.
 */
#include "engine/input/sdl/SdlKeyMap.h"

namespace engine {

namespace {

// Several scancodes may share a key: Return and keypad Enter both give Key::ENTER, so a caller
// cannot tell them apart.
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
    {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_Y, Key::Y}, {SDL_SCANCODE_U, Key::U},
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

struct PadButtonKey {
    Uint8 button;
    Key key;
};

// Pad buttons have Key values of their own: the pad's A gives PAD_A, not the keyboard's A. Stick
// presses have no row and give nullopt.
constexpr PadButtonKey kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PAD_A}, {SDL_CONTROLLER_BUTTON_B, Key::PAD_B},
    {SDL_CONTROLLER_BUTTON_X, Key::PAD_X}, {SDL_CONTROLLER_BUTTON_Y, Key::PAD_Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, Key::PAD_START}, {SDL_CONTROLLER_BUTTON_BACK, Key::PAD_BACK},
};

struct ControllerAxis {
    Uint8 axis;
    PadAxis padAxis;
};

// The triggers stand beside the sticks because SDL reports them as axes, not buttons. Only the
// axis identity is mapped; the reading itself is the caller's to interpret.
constexpr ControllerAxis kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LEFT_X},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LEFT_Y},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RIGHT_X},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RIGHT_Y},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::TRIGGER_LEFT},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::TRIGGER_RIGHT},
};
// clang-format on

}  // namespace

// On a French AZERTY keyboard the key printed Z sits at SDL_SCANCODE_W, so it gives Key::W.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    for (const ScanKey& entry : kScanKeys) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::optional<Key> KeyFromControllerButton(Uint8 button) {
    for (const PadButtonKey& entry : kPadButtons) {
        if (entry.button == button) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::optional<PadAxis> PadAxisFromController(Uint8 axis) {
    for (const ControllerAxis& entry : kPadAxes) {
        if (entry.axis == axis) {
            return entry.padAxis;
        }
    }
    return std::nullopt;
}

}  // namespace engine
