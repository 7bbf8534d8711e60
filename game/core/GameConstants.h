#pragma once

#include <array>
#include <cstdint>

#include "engine/data/EnumMember.h"
#include "engine/physics/ColliderFilter.h"

namespace game {

// Game-wide constants and the small enumerations shared across the game.
class GameConstants {
public:
    static constexpr float PLAY_AREA_HEIGHT = 19.2f;
    static constexpr float WORLD_TO_SCREEN_SCALE = 1.0f;

    // Collider-overlap filters of the hit queries: triggers included, layer "Actor" only.
    static const engine::ColliderFilter FILTER2D_ACTOR;
    // Of the path scans: what may block a spot, on the layers "Actor", "Platform" and the
    // obstacle layer.
    static const engine::ColliderFilter FILTER2D_PATHABLE;

    // Target categories of path scans, as flag values: GROUND 2, BUILDING 4, ALLIED 64,
    // ALIVE 512.
    static constexpr uint16_t PATHING_CATEGORY = 2 | 4 | 512;
    static constexpr uint16_t PATHING_ALLIES_CATEGORY = 2 | 4 | 64 | 512;

    enum class HERO_CLASS : uint8_t { TANK = 0, TECHICAL = 1 };
    enum class ZOMBIE_SIZE : uint8_t { SMALL = 0, MEDIUM = 1, LARGE = 2 };
    // A weapon's own kind of damage; not a damage-record flag.
    enum class DAMAGE_TYPE : uint8_t { NONE = 0, STRIKE = 1, SHOT = 2 };
    enum class ACTOR_FACING : uint8_t { LEFT = 0, RIGHT = 1 };
    enum class ABILITY_CAST_TYPE : int32_t { INSTANT = 0, TARGET = 1, AREA = 2 };
};

constexpr std::array<engine::EnumMember<GameConstants::HERO_CLASS>, 2> EnumMembers(
    GameConstants::HERO_CLASS) {
    using E = GameConstants::HERO_CLASS;
    return {{{"TANK", E::TANK}, {"TECHICAL", E::TECHICAL}}};
}

constexpr std::array<engine::EnumMember<GameConstants::ZOMBIE_SIZE>, 3> EnumMembers(
    GameConstants::ZOMBIE_SIZE) {
    using E = GameConstants::ZOMBIE_SIZE;
    return {{{"SMALL", E::SMALL}, {"MEDIUM", E::MEDIUM}, {"LARGE", E::LARGE}}};
}

constexpr std::array<engine::EnumMember<GameConstants::DAMAGE_TYPE>, 3> EnumMembers(
    GameConstants::DAMAGE_TYPE) {
    using E = GameConstants::DAMAGE_TYPE;
    return {{{"NONE", E::NONE}, {"STRIKE", E::STRIKE}, {"SHOT", E::SHOT}}};
}

}  // namespace game
