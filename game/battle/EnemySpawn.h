#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"

namespace game {

// What the battle controller makes for one zombie of a wave: a copy of enemy template
// `enemyIndex` at `position` (local to the enemy container), of `level`, and with
// `maximumMoveDistance` for its AI when that is above 0.
struct EnemySpawn {
    uint8_t enemyIndex = 0;
    uint8_t column = 0;
    uint8_t lane = 0;
    int32_t level = 0;
    engine::Vec2 position;
    // 0: the zombie AI keeps its own default.
    float maximumMoveDistance = 0.0f;
};

}  // namespace game
