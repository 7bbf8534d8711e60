#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/battle/EnemySpawn.h"
#include "game/battle/EnemyWave.h"

namespace engine {
class Random;
}

namespace game {

// The battle's fixed table of 20 waves, the two orders in which a battle plays them, and where
// and at which level the zombies of a wave are made.
class WaveTable {
public:
    static constexpr size_t WAVE_COUNT = 20;
    static constexpr int32_t BASE_LEVEL = 20;
    // Columns start at x = 13 and lie 2.5 apart; lane 0 is at y = 1.4, lanes 0.8 apart downwards.
    static constexpr float FIRST_COLUMN_X = 13.0f;
    static constexpr float COLUMN_SPACING = 2.5f;
    static constexpr float FIRST_LANE_Y = 1.4f;
    static constexpr float LANE_SPACING = -0.8f;

    using Sequence = std::array<uint8_t, WAVE_COUNT>;

    // The 20 waves, always the same.
    static std::vector<EnemyWave> LoadWaves();

    // The spawn order for a draw: 1 plays the odd-numbered waves first, 0 the even-numbered.
    static Sequence SequenceFor(int32_t draw);
    // Draws 0 or 1 from the world's generator and gives its order.
    static Sequence DrawSequence(engine::Random& random);

    // Replaces `out` with the zombies of `wave` in spawn order: column by column, and within a
    // column in the order listed. `out` keeps its memory, so a reused list does not allocate.
    static void DescribeSpawns(const EnemyWave& wave, std::vector<EnemySpawn>& out);
};

}  // namespace game
