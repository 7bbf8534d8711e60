#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/Key.h"

namespace engine {

// The game key at a physical key position (scancode), so WASD stays under the left hand on
// any keyboard layout; nothing for keys the game does not read.
std::optional<Key> KeyFromScancode(SDL_Scancode code);

// The game key of a game controller's button (SDL_GameControllerButton), and the axis of one
// of its axes (SDL_GameControllerAxis); nothing for those the game does not read.
std::optional<Key> KeyFromControllerButton(Uint8 button);
std::optional<PadAxis> PadAxisFromController(Uint8 axis);

}  // namespace engine
