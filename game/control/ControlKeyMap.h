#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// What the keyboard and a game controller mean to the battle controls, read from one frame of
// input. Walking: the arrows or WASD, the eight directions of the stick at full strength, or a
// controller's left stick past its dead zone at its own strength. The ability buttons: 1 to 7
// in the pane's order, or the controller's face buttons and d-pad; R and the controller's X
// press the reload button. Space and the controller's A jump; Q/E, the wheel and the shoulders
// switch weapons; Esc and the controller's Back cancel an aim. Esc (when no aim is being
// cancelled) and the controller's Start open and close the pause dialog. In an open dialog the
// arrows, WASD and the d-pad move its focus, and Enter, Space or the controller's A choose.
class ControlKeyMap {
public:
    static constexpr float PAD_DEAD_ZONE = 0.25f;
    static constexpr float MIN_STRENGTH = 0.2f;
    // The pane slot of the reload button (skills 0-2, heal, grenade, reload, repair).
    static constexpr int RELOAD_SLOT = 5;
    static constexpr int SLOT_COUNT = 7;

    // A walk order: angle in radians (0 = screen right, counter-clockwise, in [0, 2pi)) and a
    // strength from MIN_STRENGTH to 1.
    struct Walk {
        float angle = 0.0f;
        float strength = 0.0f;
    };

    // The walk the held keys ask for; else the controller's left stick; nothing when neither
    // (opposite keys cancel each other).
    static std::optional<Walk> WalkOf(const engine::Input& input);
    // The ability slot (0 to 6) whose key or button went down this frame, or -1.
    static int PressedSlot(const engine::Input& input);
    static bool JumpPressed(const engine::Input& input);
    static bool CancelPressed(const engine::Input& input);
    static bool PausePressed(const engine::Input& input);
    // A dialog's focus steps this frame: x right, y down; each -1, 0 or 1.
    static int MenuStepX(const engine::Input& input);
    static int MenuStepY(const engine::Input& input);
    static bool ConfirmPressed(const engine::Input& input);
    // Weapons to step this frame: negative backwards, 0 none.
    static int WeaponStep(const engine::Input& input);

private:
    static std::optional<Walk> KeyWalk(const engine::Input& input);
    static std::optional<Walk> PadWalk(const engine::Input& input);
    static float AngleOf(engine::Vec2 direction);
};

}  // namespace game
