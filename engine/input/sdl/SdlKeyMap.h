#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/Key.h"

namespace engine {

// The game key at a physical key position (scancode), so WASD stays under the left hand on
// any keyboard layout; nothing for keys the game does not read.
std::optional<Key> KeyFromScancode(SDL_Scancode code);

}  // namespace engine
