#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The keys the game reads: movement (arrows and WASD), the ability row (1 to 0 and a few
// letters), confirm, back and the window keys; then the buttons of a game controller, which
// press and release like keys.
// clang-format off
enum class Key : uint8_t {
    LEFT, RIGHT, UP, DOWN,
    W, A, S, D, Q, E, R, F, G, H, J, T, Y, U,
    SPACE, ENTER, ESCAPE, TAB, BACKSPACE, LEFT_CTRL, LEFT_SHIFT, F11,
    NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9, NUM_0,
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT, PAD_START, PAD_BACK,
    COUNT
};
// clang-format on

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::COUNT);

// Names for key tables written as text ("Left", "Space", "1"), in enumeration order.
// clang-format off
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Left", "Right", "Up", "Down",
    "W", "A", "S", "D", "Q", "E", "R", "F", "G", "H", "J", "T", "Y", "U",
    "Space", "Enter", "Escape", "Tab", "Backspace", "LeftCtrl", "LeftShift", "F11",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder",
    "PadUp", "PadDown", "PadLeft", "PadRight", "PadStart", "PadBack",
};
// clang-format on

// The analog axes of a game controller, each from -1 to 1 (y up); triggers from 0 to 1.
enum class PadAxis : uint8_t {
    LEFT_X,
    LEFT_Y,
    RIGHT_X,
    RIGHT_Y,
    TRIGGER_LEFT,
    TRIGGER_RIGHT,
    COUNT
};

inline constexpr size_t kPadAxisCount = static_cast<size_t>(PadAxis::COUNT);

constexpr std::string_view KeyName(Key key) {
    return key < Key::COUNT ? kKeyNames[static_cast<size_t>(key)] : std::string_view("?");
}

constexpr std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
