#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/battle/EnemyWaveColumn.h"

namespace game {

// One wave: its columns from the nearest to the wall (index 0) to the farthest, and the bonus
// added to the base zombie level.
struct EnemyWave {
    EnemyWave() = default;
    explicit EnemyWave(std::vector<EnemyWaveColumn> columns, uint8_t levelBonus = 0)
        : cols(std::move(columns)), levelModifier(levelBonus) {}

    std::vector<EnemyWaveColumn> cols;
    uint8_t levelModifier = 0;
};

}  // namespace game
