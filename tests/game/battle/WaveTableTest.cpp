/*
 * Checks the wave table against a second copy of the designers' sheet, then the two play orders
 * and the spawns worked out from a wave. LoadWaves gives the waves in table order, a Sequence
 * holds indices into them, and DescribeSpawns turns one wave into a flat spawn list. Notation and
 * Describe turn columns and spawns into short text, so a mismatch prints in a readable form. A
 * change to the table has to be made in the sheet here as well.
 */
#include "game/battle/WaveTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/random/Random.h"

namespace {

using game::EnemySpawn;
using game::EnemyWave;
using game::WaveTable;

// A column written as the designers' sheet writes it: "enemy:lane" or "enemy:lane:7" per
// zombie, joined by ", "; "-" for an empty column.
std::string Notation(const game::EnemyWaveColumn& column) {
    if (column.items.empty()) {
        return "-";
    }
    std::string text;
    for (const game::EnemyWaveItem& item : column.items) {
        // The text is empty only before the first item, so the separator goes between items and
        // never in front.
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(item.enemyIndex) + ":" + std::to_string(item.laneIndex);
        // A distance of 0 stands for no limit and is left out. Lane 1 without a limit followed by
        // lane 5 with 7 gives "0:1, 0:5:7". The cast drops any fraction, so 7.5 would also read as
        // 7.
        if (item.maxMoveDistance != 0.0f) {
            text += ":" + std::to_string(static_cast<int>(item.maxMoveDistance));
        }
    }
    return text;
}

// One wave of the sheet. The bonus is compared with the wave's levelModifier, and the columns run
// from the nearest at index 0 to the farthest at index 7.
struct WaveRow {
    int levelBonus;
    std::array<const char*, 8> columns;
};

// The designers' wave sheet, row by row.
const WaveRow kSheet[WaveTable::WAVE_COUNT] = {
    {0, {"0:1:7", "0:3", "0:7", "0:1, 0:5:7", "-", "0:3", "0:1, 0:7:7", "0:5"}},
    {0, {"-", "0:2, 0:5:7", "-", "0:4", "-", "0:1", "0:7:7", "0:2:7, 0:4"}},
    {0, {"0:1", "0:5:7", "-", "0:4, 0:7", "0:5", "0:0:7", "0:3:7", "0:6"}},
    {0, {"0:3", "-", "0:1:7", "0:4, 0:6:7", "0:2", "-", "0:3:7", "0:1"}},
    {1, {"0:1:7", "0:5", "-", "0:3", "-", "0:1", "0:7:7", "1:4"}},
    {1, {"0:1", "0:4", "-", "0:2:7", "0:5:7, 0:7", "0:0", "0:2", "0:4:7, 0:6"}},
    {1, {"0:4", "0:1", "0:7", "1:3", "-", "0:4", "0:2:7, 0:6", "0:0, 0:3"}},
    {1, {"0:1:7", "0:6", "0:2", "-", "0:4:7", "-", "1:1", "0:5"}},
    {1, {"0:2", "-", "0:5:7", "0:1", "-", "0:0, 0:7", "0:3:7", "0:4"}},
    {2, {"0:4", "0:2:7", "-", "0:6:7", "0:0:7, 0:4", "-", "0:1, 0:7", "0:3"}},
    {2, {"0:2", "0:4:7", "0:6", "0:1", "0:2:7", "0:0, 0:5:7", "1:4, 0:7", "0:4"}},
    {2, {"0:1", "0:6", "0:2:7", "0:0", "0:3, 0:7", "-", "0:5", "0:0, 1:4"}},
    {2, {"-", "0:3", "-", "0:7", "0:1", "-", "-", "1:2, 1:5"}},
    {2, {"0:6:7", "0:2:7", "-", "0:1, 0:5", "1:2", "0:6", "0:0, 0:4", "0:2:7, 0:7"}},
    {3, {"0:1", "0:6:7", "0:0, 0:3", "-", "0:6", "0:1, 0:4", "-", "0:2, 1:5, 0:7"}},
    {3, {"0:1", "0:4, 0:6", "0:2", "0:0, 0:5:7", "0:7", "0:1:7, 0:3, 1:5", "-", "0:2, 0:6"}},
    {3, {"0:4", "0:1:7", "0:3, 0:7", "1:0", "0:3:7, 0:7", "0:4", "0:6", "0:0, 0:2, 1:4"}},
    {3, {"0:2", "0:5:7", "0:1:7", "0:7", "0:0, 0:4", "0:6", "1:2, 1:4", "0:0, 0:6"}},
    {5,
     {"-", "0:2, 0:5", "0:3", "0:1, 1:4, 0:6", "1:0, 0:3", "0:1:7, 0:4, 0:6", "1:3", "0:2, 0:5"}},
    {5, {"0:3", "0:1, 0:5:7", "0:4", "0:2, 0:6", "1:1", "0:3, 0:5, 1:7", "-", "0:0:7, 1:4"}},
};

TEST(WaveTableTest, EveryWaveMatchesTheSheetColumnByColumn) {
    const std::vector<EnemyWave> waves = WaveTable::LoadWaves();
    // The sizes are asserted before the loops index by them, since a short table would otherwise
    // be read past its end.
    ASSERT_EQ(waves.size(), WaveTable::WAVE_COUNT);
    for (size_t w = 0; w < WaveTable::WAVE_COUNT; ++w) {
        SCOPED_TRACE("wave " + std::to_string(w));
        EXPECT_EQ(waves[w].levelModifier, kSheet[w].levelBonus);
        ASSERT_EQ(waves[w].cols.size(), 8u);
        for (size_t c = 0; c < 8; ++c) {
            EXPECT_EQ(Notation(waves[w].cols[c]), kSheet[w].columns[c]) << "column " << c;
        }
    }
}

// Guards against a load that changes shared data: the second result has to read the same as the
// first.
TEST(WaveTableTest, LoadingTwiceGivesTheSameTable) {
    const std::vector<EnemyWave> first = WaveTable::LoadWaves();
    const std::vector<EnemyWave> second = WaveTable::LoadWaves();
    for (size_t w = 0; w < WaveTable::WAVE_COUNT; ++w) {
        for (size_t c = 0; c < 8; ++c) {
            EXPECT_EQ(Notation(first[w].cols[c]), Notation(second[w].cols[c]));
        }
    }
}

// The argument is the parity that opens: 1 plays the odd table waves first and 0 the even ones,
// each half in rising order.
TEST(WaveTableTest, TheTwoOrdersPlayOneParityFirst) {
    const WaveTable::Sequence oddFirst = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19,
                                          0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
    const WaveTable::Sequence evenFirst = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18,
                                           1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
    EXPECT_EQ(WaveTable::SequenceFor(1), oddFirst);
    EXPECT_EQ(WaveTable::SequenceFor(0), evenFirst);
}

// The draw comes from the world's generator: a seed replays its order, and both orders occur.
TEST(WaveTableTest, TheOrderIsDrawnFromTheSeededGenerator) {
    bool seen[2] = {false, false};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random a(seed);
        engine::Random b(seed);
        const WaveTable::Sequence order = WaveTable::DrawSequence(a);
        EXPECT_EQ(order, WaveTable::DrawSequence(b)) << "seed " << seed;
        // This also protects the next line, where the first wave's index is used as an index into
        // a two-element array.
        ASSERT_TRUE(order[0] == 0 || order[0] == 1);
        seen[order[0]] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// Gives enemy, column, lane and level, as in "0 c1 l2 L20". Position and move distance are left
// out here; the placement cases check them.
std::string Describe(const EnemySpawn& s) {
    return std::to_string(s.enemyIndex) + " c" + std::to_string(s.column) + " l" +
           std::to_string(s.lane) + " L" + std::to_string(s.level);
}

TEST(WaveTableTest, SpawnsOfTheFirstWaveOfTheOddOrder) {
    const std::vector<EnemyWave> waves = WaveTable::LoadWaves();
    std::vector<EnemySpawn> spawns;
    // The odd order opens with table wave 1. Its column 0 is empty, so the first zombie expected
    // is in column 1, and its bonus of 0 leaves the level at 20.
    WaveTable::DescribeSpawns(waves[WaveTable::SequenceFor(1)[0]], spawns);

    const std::vector<std::string> expected = {"0 c1 l2 L20", "0 c1 l5 L20", "0 c3 l4 L20",
                                               "0 c5 l1 L20", "0 c6 l7 L20", "0 c7 l2 L20",
                                               "0 c7 l4 L20"};
    std::vector<std::string> got;
    for (const EnemySpawn& s : spawns) {
        got.push_back(Describe(s));
    }
    EXPECT_EQ(got, expected);
}

// An expected spawn, found by its table wave and its place in the flat list, which runs through
// the columns in turn and through the entries inside each.
struct PlacementCase {
    size_t wave;
    size_t index;  // in spawn order
    float x;
    float y;
    int32_t level;
    float firstMove;  // 0: the AI's own default
};

TEST(WaveTableTest, PlacementLevelAndFirstMove) {
    // The numbers follow a grid: x is 13 + 2.5 x column, y is 1.4 - 0.8 x lane, and the level is
    // 20 plus the wave's bonus. Column 5 gives 13 + 12.5 = 25.5, lane 7 gives 1.4 - 5.6 = -4.2,
    // and a limited first move there is 25.5 - 6 = 19.5. In wave 18 the columns before column 5
    // hold 0, 2, 1, 3 and 2 zombies, so its first entry has index 8.
    const PlacementCase cases[] = {
        // Wave 18, column 5, first entry 0:1:7 (the wave's ninth zombie).
        {18, 8, 25.5f, 0.6f, 25, 19.5f},
        // Wave 0, column 0, 0:1:7: the nearest column.
        {0, 0, 13.0f, 0.6f, 20, 7.0f},
        // Wave 0, column 2, 0:7: the bottom lane, no move limit.
        {0, 2, 18.0f, -4.2f, 20, 0.0f},
        // Wave 2, column 5, 0:0:7: the top lane.
        {2, 5, 25.5f, 1.4f, 20, 19.5f},
        // Wave 19, column 7, 0:0:7: the farthest column.
        {19, 10, 30.5f, 1.4f, 25, 24.5f},
    };
    const std::vector<EnemyWave> waves = WaveTable::LoadWaves();
    // One list serves all cases, so each call also has to replace what the previous case left in
    // it.
    std::vector<EnemySpawn> spawns;
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " zombie " + std::to_string(c.index));
        WaveTable::DescribeSpawns(waves[c.wave], spawns);
        ASSERT_LT(c.index, spawns.size());
        const EnemySpawn& s = spawns[c.index];
        EXPECT_FLOAT_EQ(s.position.x, c.x);
        EXPECT_FLOAT_EQ(s.position.y, c.y);
        EXPECT_EQ(s.level, c.level);
        EXPECT_FLOAT_EQ(s.maximumMoveDistance, c.firstMove);
        // Every walker's first move ends at x = 6, whatever its column.
        if (c.firstMove > 0.0f) {
            EXPECT_FLOAT_EQ(s.position.x - s.maximumMoveDistance, 6.0f);
        }
    }
}

TEST(WaveTableTest, AReusedSpawnListHoldsOnlyTheLatestWave) {
    const std::vector<EnemyWave> waves = WaveTable::LoadWaves();
    std::vector<EnemySpawn> spawns;
    WaveTable::DescribeSpawns(waves[18], spawns);  // 14 zombies
    // The larger wave goes first so that the smaller one fits into the storage already there. An
    // unchanged capacity shows that the list was emptied and refilled rather than replaced by a
    // new one.
    const size_t capacity = spawns.capacity();
    WaveTable::DescribeSpawns(waves[12], spawns);  // 5 zombies
    EXPECT_EQ(spawns.size(), 5u);
    EXPECT_EQ(spawns.capacity(), capacity);
    // The last entry of wave 12 is 1:5 in column 7, with a bonus of 2. A leftover from wave 18
    // would stand here instead.
    EXPECT_EQ(Describe(spawns.back()), "1 c7 l5 L22");
}

}  // namespace
