#pragma once

#include <cstdint>

namespace game {

// One zombie of a wave's column: which enemy template it is made from, the lane it walks and
// the base length of its forward moves (0: the zombie AI keeps its own default).
struct EnemyWaveItem {
    EnemyWaveItem() = default;
    EnemyWaveItem(uint8_t enemy, uint8_t lane, float maxMv = 0.0f)
        : enemyIndex(enemy), laneIndex(lane), maxMoveDistance(maxMv) {}

    uint8_t enemyIndex = 0;
    // Lane 0 (top) to 7 (bottom).
    uint8_t laneIndex = 0;
    float maxMoveDistance = 0.0f;
};

}  // namespace game
