/*
 * Holds the fixed table of waves, decides the order they are played in and turns a wave into
 * enemies to create. LoadWaves builds the table, and SequenceFor yields indices into it.
 * DescribeSpawns takes one chosen wave and derives position, level and first move length from an
 * item's place in its columns.
 */
#include "game/battle/WaveTable.h"

#include "engine/random/Random.h"

namespace game {

namespace {

using I = EnemyWaveItem;
using C = EnemyWaveColumn;

constexpr float MV = 7.0f;  // the forward-move length the table gives its walkers

// Takes the level bonus first so that it leads each table row; EnemyWave itself expects it second.
EnemyWave Wave(uint8_t levelBonus, std::vector<EnemyWaveColumn> columns) {
    return EnemyWave(std::move(columns), levelBonus);
}

}  // namespace

// Each wave lists its eight columns; I(enemy, lane) or I(enemy, lane, MV).
std::vector<EnemyWave> WaveTable::LoadWaves() {
    // A column's place in its row decides where its enemies stand, so an empty C() is a deliberate
    // gap and removing it would shift the columns after it. The rows' order matters as well: the
    // sequence refers to them by index, from 0 to 19.
    return {
        Wave(0, {C({I(0, 1, MV)}), C({I(0, 3)}), C({I(0, 7)}), C({I(0, 1), I(0, 5, MV)}), C(),
                 C({I(0, 3)}), C({I(0, 1), I(0, 7, MV)}), C({I(0, 5)})}),
        Wave(0, {C(), C({I(0, 2), I(0, 5, MV)}), C(), C({I(0, 4)}), C(), C({I(0, 1)}),
                 C({I(0, 7, MV)}), C({I(0, 2, MV), I(0, 4)})}),
        Wave(0, {C({I(0, 1)}), C({I(0, 5, MV)}), C(), C({I(0, 4), I(0, 7)}), C({I(0, 5)}),
                 C({I(0, 0, MV)}), C({I(0, 3, MV)}), C({I(0, 6)})}),
        Wave(0, {C({I(0, 3)}), C(), C({I(0, 1, MV)}), C({I(0, 4), I(0, 6, MV)}), C({I(0, 2)}), C(),
                 C({I(0, 3, MV)}), C({I(0, 1)})}),
        Wave(1, {C({I(0, 1, MV)}), C({I(0, 5)}), C(), C({I(0, 3)}), C(), C({I(0, 1)}),
                 C({I(0, 7, MV)}), C({I(1, 4)})}),
        Wave(1, {C({I(0, 1)}), C({I(0, 4)}), C(), C({I(0, 2, MV)}), C({I(0, 5, MV), I(0, 7)}),
                 C({I(0, 0)}), C({I(0, 2)}), C({I(0, 4, MV), I(0, 6)})}),
        Wave(1, {C({I(0, 4)}), C({I(0, 1)}), C({I(0, 7)}), C({I(1, 3)}), C(), C({I(0, 4)}),
                 C({I(0, 2, MV), I(0, 6)}), C({I(0, 0), I(0, 3)})}),
        Wave(1, {C({I(0, 1, MV)}), C({I(0, 6)}), C({I(0, 2)}), C(), C({I(0, 4, MV)}), C(),
                 C({I(1, 1)}), C({I(0, 5)})}),
        Wave(1, {C({I(0, 2)}), C(), C({I(0, 5, MV)}), C({I(0, 1)}), C(), C({I(0, 0), I(0, 7)}),
                 C({I(0, 3, MV)}), C({I(0, 4)})}),
        Wave(2, {C({I(0, 4)}), C({I(0, 2, MV)}), C(), C({I(0, 6, MV)}), C({I(0, 0, MV), I(0, 4)}),
                 C(), C({I(0, 1), I(0, 7)}), C({I(0, 3)})}),
        Wave(2, {C({I(0, 2)}), C({I(0, 4, MV)}), C({I(0, 6)}), C({I(0, 1)}), C({I(0, 2, MV)}),
                 C({I(0, 0), I(0, 5, MV)}), C({I(1, 4), I(0, 7)}), C({I(0, 4)})}),
        Wave(2, {C({I(0, 1)}), C({I(0, 6)}), C({I(0, 2, MV)}), C({I(0, 0)}), C({I(0, 3), I(0, 7)}),
                 C(), C({I(0, 5)}), C({I(0, 0), I(1, 4)})}),
        Wave(2,
             {C(), C({I(0, 3)}), C(), C({I(0, 7)}), C({I(0, 1)}), C(), C(), C({I(1, 2), I(1, 5)})}),
        Wave(2, {C({I(0, 6, MV)}), C({I(0, 2, MV)}), C(), C({I(0, 1), I(0, 5)}), C({I(1, 2)}),
                 C({I(0, 6)}), C({I(0, 0), I(0, 4)}), C({I(0, 2, MV), I(0, 7)})}),
        Wave(3, {C({I(0, 1)}), C({I(0, 6, MV)}), C({I(0, 0), I(0, 3)}), C(), C({I(0, 6)}),
                 C({I(0, 1), I(0, 4)}), C(), C({I(0, 2), I(1, 5), I(0, 7)})}),
        Wave(3, {C({I(0, 1)}), C({I(0, 4), I(0, 6)}), C({I(0, 2)}), C({I(0, 0), I(0, 5, MV)}),
                 C({I(0, 7)}), C({I(0, 1, MV), I(0, 3), I(1, 5)}), C(), C({I(0, 2), I(0, 6)})}),
        Wave(3, {C({I(0, 4)}), C({I(0, 1, MV)}), C({I(0, 3), I(0, 7)}), C({I(1, 0)}),
                 C({I(0, 3, MV), I(0, 7)}), C({I(0, 4)}), C({I(0, 6)}),
                 C({I(0, 0), I(0, 2), I(1, 4)})}),
        Wave(3,
             {C({I(0, 2)}), C({I(0, 5, MV)}), C({I(0, 1, MV)}), C({I(0, 7)}), C({I(0, 0), I(0, 4)}),
              C({I(0, 6)}), C({I(1, 2), I(1, 4)}), C({I(0, 0), I(0, 6)})}),
        Wave(5, {C(), C({I(0, 2), I(0, 5)}), C({I(0, 3)}), C({I(0, 1), I(1, 4), I(0, 6)}),
                 C({I(1, 0), I(0, 3)}), C({I(0, 1, MV), I(0, 4), I(0, 6)}), C({I(1, 3)}),
                 C({I(0, 2), I(0, 5)})}),
        Wave(5, {C({I(0, 3)}), C({I(0, 1), I(0, 5, MV)}), C({I(0, 4)}), C({I(0, 2), I(0, 6)}),
                 C({I(1, 1)}), C({I(0, 3), I(0, 5), I(1, 7)}), C(), C({I(0, 0, MV), I(1, 4)})}),
    };
}

// Plays all indices of one parity, then the other, so each wave comes once. A draw of 1 gives 1,
// 3, ... 19 and then 0, 2, ... 18; another value starts with the even ones. The halves fill the
// order completely because the wave count is even.
WaveTable::Sequence WaveTable::SequenceFor(int32_t draw) {
    Sequence order{};
    const uint8_t firstHalfStart = draw == 1 ? 1 : 0;
    const size_t half = WAVE_COUNT / 2;
    for (size_t i = 0; i < half; ++i) {
        order[i] = static_cast<uint8_t>(firstHalfStart + 2 * i);
        order[half + i] = static_cast<uint8_t>((1 - firstHalfStart) + 2 * i);
    }
    return order;
}

WaveTable::Sequence WaveTable::DrawSequence(engine::Random& random) {
    // Uses a single draw from the generator. Adding or removing one here would change the random
    // values that follow for the same seed.
    return SequenceFor(random.Range(0, 2));
}

// Replaces the contents of out, listing the enemies column by column. An item with no move length
// keeps 0, while a walker's length grows with its column: in column 2 a length of 7 becomes two
// column spacings plus 7.
void WaveTable::DescribeSpawns(const EnemyWave& wave, std::vector<EnemySpawn>& out) {
    out.clear();
    float x = FIRST_COLUMN_X;
    for (size_t c = 0; c < wave.cols.size(); ++c) {
        for (const EnemyWaveItem& item : wave.cols[c].items) {
            EnemySpawn spawn;
            spawn.enemyIndex = item.enemyIndex;
            spawn.column = static_cast<uint8_t>(c);
            spawn.lane = item.laneIndex;
            // The wave's bonus comes on top of the base level, so a wave with bonus 2 spawns its
            // enemies two levels above it.
            spawn.level = wave.levelModifier + BASE_LEVEL;
            // Lane 0 lies at the first lane's height and lane 3 three lane spacings further along
            // y.
            spawn.position = {x, FIRST_LANE_Y + static_cast<float>(item.laneIndex) * LANE_SPACING};
            // A walker's first move ends at the same x from every column.
            spawn.maximumMoveDistance =
                item.maxMoveDistance > 0.0f
                    ? static_cast<float>(c) * COLUMN_SPACING + item.maxMoveDistance
                    : 0.0f;
            out.push_back(spawn);
        }
        // Advances for empty columns too, which keeps x in step with the column index used for the
        // move distance.
        x += COLUMN_SPACING;
    }
}

}  // namespace game
