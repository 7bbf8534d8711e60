/*
 * Answers what the battle controls and dialogs ask of one frame of input, keeping no state between
 * calls. Walking reads held keys and the stick, so it lasts as long as they do; the key checks of
 * the other queries react only in the frame a key goes down. Some keys answer several queries,
 * such as Space for both jump and confirm, so the caller must ask only those that fit the moment.
 */
#include "game/control/ControlKeyMap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/Input.h"

namespace game {

namespace {

using engine::Key;

struct SlotKey {
    Key key;
    int slot;
};

// clang-format off
constexpr SlotKey kSlotKeys[] = {
    {Key::NUM_1, 0}, {Key::NUM_2, 1}, {Key::NUM_3, 2}, {Key::NUM_4, 3},
    {Key::NUM_5, 4}, {Key::NUM_6, 5}, {Key::NUM_7, 6}, {Key::R, ControlKeyMap::RELOAD_SLOT},
    {Key::PAD_B, 0}, {Key::PAD_Y, 1}, {Key::PAD_DPAD_LEFT, 2}, {Key::PAD_DPAD_UP, 3},
    {Key::PAD_DPAD_RIGHT, 4}, {Key::PAD_X, ControlKeyMap::RELOAD_SLOT}, {Key::PAD_DPAD_DOWN, 6},
};
// clang-format on

bool HeldAny(const engine::Input& input, Key a, Key b) {
    return input.KeyHeld(a) || input.KeyHeld(b);
}

}  // namespace

// atan2 gives -pi to pi, so the lower half is moved up by a full turn: straight down, (0, -1), is
// -pi/2 and becomes 3pi/2.
float ControlKeyMap::AngleOf(engine::Vec2 direction) {
    float angle = std::atan2(direction.y, direction.x);
    if (angle < 0.0f) {
        angle += 2.0f * std::numbers::pi_v<float>;
    }
    return angle;
}

std::optional<ControlKeyMap::Walk> ControlKeyMap::KeyWalk(const engine::Input& input) {
    const float x = (HeldAny(input, Key::RIGHT, Key::D) ? 1.0f : 0.0f) -
                    (HeldAny(input, Key::LEFT, Key::A) ? 1.0f : 0.0f);
    const float y = (HeldAny(input, Key::UP, Key::W) ? 1.0f : 0.0f) -
                    (HeldAny(input, Key::DOWN, Key::S) ? 1.0f : 0.0f);
    if (x == 0.0f && y == 0.0f) {
        return std::nullopt;
    }
    // Diagonals get no extra strength: Up with Right gives (1, 1), which is pi/4 at strength 1,
    // not 1.41.
    return Walk{AngleOf({x, y}), 1.0f};
}

std::optional<ControlKeyMap::Walk> ControlKeyMap::PadWalk(const engine::Input& input) {
    const engine::Vec2 stick{input.PadAxisValue(engine::PadAxis::LEFT_X),
                             input.PadAxisValue(engine::PadAxis::LEFT_Y)};
    const float length = stick.Length();
    if (length <= PAD_DEAD_ZONE) {
        return std::nullopt;
    }
    // The length is not rescaled after the dead zone: 0.3 walks at 0.3, while a corner of (1, 1),
    // 1.41 long, is held at 1.
    return Walk{AngleOf(stick), std::clamp(length, MIN_STRENGTH, 1.0f)};
}

// Held keys win over the stick, but opposite keys that cancel out count as no keys, and the stick
// is then read.
std::optional<ControlKeyMap::Walk> ControlKeyMap::WalkOf(const engine::Input& input) {
    if (std::optional<Walk> keys = KeyWalk(input)) {
        return keys;
    }
    return PadWalk(input);
}

// Gives one slot per frame: when two keys go down together the earlier table entry wins, so 1 with
// 3 gives slot 0 and the 3 is dropped.
int ControlKeyMap::PressedSlot(const engine::Input& input) {
    for (const SlotKey& entry : kSlotKeys) {
        if (input.KeyPressed(entry.key)) {
            return entry.slot;
        }
    }
    return -1;
}

bool ControlKeyMap::JumpPressed(const engine::Input& input) {
    return input.KeyPressed(Key::SPACE) || input.KeyPressed(Key::PAD_A);
}

// Escape makes PausePressed true in the same frame, so the caller has to decide which of the two
// takes it.
bool ControlKeyMap::CancelPressed(const engine::Input& input) {
    return input.KeyPressed(Key::ESCAPE) || input.KeyPressed(Key::PAD_BACK);
}

bool ControlKeyMap::PausePressed(const engine::Input& input) {
    return input.KeyPressed(Key::ESCAPE) || input.KeyPressed(Key::PAD_START);
}

int ControlKeyMap::MenuStepX(const engine::Input& input) {
    const bool right = input.KeyPressed(Key::RIGHT) || input.KeyPressed(Key::D) ||
                       input.KeyPressed(Key::PAD_DPAD_RIGHT);
    const bool left = input.KeyPressed(Key::LEFT) || input.KeyPressed(Key::A) ||
                      input.KeyPressed(Key::PAD_DPAD_LEFT);
    return (right ? 1 : 0) - (left ? 1 : 0);
}

// Down is positive here, the reverse of KeyWalk, where up is.
int ControlKeyMap::MenuStepY(const engine::Input& input) {
    const bool down = input.KeyPressed(Key::DOWN) || input.KeyPressed(Key::S) ||
                      input.KeyPressed(Key::PAD_DPAD_DOWN);
    const bool up = input.KeyPressed(Key::UP) || input.KeyPressed(Key::W) ||
                    input.KeyPressed(Key::PAD_DPAD_UP);
    return (down ? 1 : 0) - (up ? 1 : 0);
}

bool ControlKeyMap::ConfirmPressed(const engine::Input& input) {
    return input.KeyPressed(Key::ENTER) || input.KeyPressed(Key::SPACE) ||
           input.KeyPressed(Key::PAD_A);
}

// Keys and wheel add up: E with the wheel turned away gives 2, Q with it gives 0. Several wheel
// steps in one frame count as one.
int ControlKeyMap::WeaponStep(const engine::Input& input) {
    int step = 0;
    if (input.KeyPressed(Key::Q) || input.KeyPressed(Key::PAD_LEFT_SHOULDER)) {
        --step;
    }
    if (input.KeyPressed(Key::E) || input.KeyPressed(Key::PAD_RIGHT_SHOULDER)) {
        ++step;
    }
    // The wheel turned away from the player shows the next weapon.
    if (input.WheelSteps() > 0) {
        ++step;
    } else if (input.WheelSteps() < 0) {
        --step;
    }
    return step;
}

}  // namespace game
