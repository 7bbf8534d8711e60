#pragma once

#include <utility>
#include <vector>

#include "game/battle/EnemyWaveItem.h"

namespace game {

// The zombies of one column of a wave, spawned at the same distance; may be empty.
struct EnemyWaveColumn {
    EnemyWaveColumn() = default;
    explicit EnemyWaveColumn(std::vector<EnemyWaveItem> list) : items(std::move(list)) {}

    std::vector<EnemyWaveItem> items;
};

}  // namespace game
