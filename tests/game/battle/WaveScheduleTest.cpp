/*
 * Drives a wave schedule at a fixed 60 fps and checks when its waves come, how many zombies they
 * bring and in which table order. Play feeds frames to Tick and notes each wave, while one test
 * calls SpawnNextWave directly to get round the timer. A schedule is built from a parity number or
 * a random generator, and it has to be started before ticking yields a wave.
 */
#include "game/battle/WaveSchedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/random/Random.h"

namespace {

using game::EnemySpawn;
using game::WaveSchedule;

constexpr float kFrame = 1.0f / 60.0f;

// Plays the schedule at 60 fps for `seconds`; gives the frame number of each wave and the
// number of its zombies.
struct Played {
    // The two lists run in parallel: sizes[i] belongs to the wave that came in frames[i].
    std::vector<int> frames;
    std::vector<size_t> sizes;
};

// Frames count from 1, so a wave due at 10 s is noted as frame 600. The count begins anew on each
// call although the schedule carries on from where it was. The spawn list is reused, so its size
// is taken in the very frame the wave comes.
Played Play(WaveSchedule& schedule, float seconds) {
    Played played;
    std::vector<EnemySpawn> spawns;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int f = 1; f <= frames; ++f) {
        if (schedule.Tick(kFrame, spawns)) {
            played.frames.push_back(f);
            played.sizes.push_back(spawns.size());
        }
    }
    return played;
}

TEST(WaveScheduleTest, TheOddOrderOpensWithTableWaveOneTenSecondsIn) {
    WaveSchedule schedule(1);
    schedule.Start();
    const Played played = Play(schedule, 41.0f);
    ASSERT_EQ(played.frames.size(), 2u);
    EXPECT_EQ(played.frames[0], 600);   // 10 s
    EXPECT_EQ(played.frames[1], 2400);  // 40 s
    EXPECT_EQ(played.sizes[0], 7u);     // table wave 1
    EXPECT_EQ(played.sizes[1], 7u);     // table wave 3
}

TEST(WaveScheduleTest, AllTwentyWavesComeByFiveHundredEightySeconds) {
    WaveSchedule schedule(0);
    schedule.Start();
    // The last wave is due at 10 + 19 x 30 = 580 s; the remaining 120 s would expose a
    // twenty-first.
    const Played played = Play(schedule, 700.0f);
    ASSERT_EQ(played.frames.size(), 20u);
    EXPECT_EQ(played.frames.back(), 34800);  // 580 s
    EXPECT_TRUE(schedule.AllSpawned());
    EXPECT_FALSE(schedule.Timer().IsPending());
    size_t zombies = 0;
    for (size_t n : played.sizes) {
        zombies += n;
    }
    EXPECT_EQ(zombies, 181u);
}

TEST(WaveScheduleTest, SpawningAfterTheTwentiethChangesNothing) {
    WaveSchedule schedule(1);
    std::vector<EnemySpawn> spawns;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(schedule.SpawnNextWave(spawns));
    }
    const std::vector<EnemySpawn> last = spawns;
    // The refused call must leave the index at 20 and the list at the twentieth wave's size.
    EXPECT_FALSE(schedule.SpawnNextWave(spawns));
    EXPECT_EQ(schedule.WaveIndex(), 20);
    EXPECT_EQ(spawns.size(), last.size());
    EXPECT_EQ(schedule.Order()[19], 18);  // the odd order ends with table wave 18
}

TEST(WaveScheduleTest, ARestartReplaysTheSameOrderFromItsFirstWave) {
    engine::Random random(7);
    WaveSchedule schedule(random);
    const auto order = schedule.Order();
    schedule.Start();
    Play(schedule, 95.0f);  // three waves: 10, 40 and 70 s
    EXPECT_EQ(schedule.WaveIndex(), 3);

    schedule.Restart();
    EXPECT_EQ(schedule.WaveIndex(), 0);
    EXPECT_EQ(schedule.Order(), order);
    // At 95 s the fourth wave was 5 s away. Had the restart kept that timer, a wave would come
    // near frame 300 instead of 600.
    const Played played = Play(schedule, 11.0f);
    ASSERT_EQ(played.frames.size(), 1u);
    EXPECT_EQ(played.frames[0], 600);
}

TEST(WaveScheduleTest, NothingComesBeforeTheStart) {
    WaveSchedule schedule(0);
    EXPECT_TRUE(Play(schedule, 60.0f).frames.empty());
    EXPECT_EQ(schedule.WaveIndex(), 0);
}

// The same seed draws the same order, so a seeded battle replays its waves.
TEST(WaveScheduleTest, TheOrderFollowsTheSeed) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        // Drawing advances a generator, so two with equal seeds are compared rather than one used
        // twice.
        engine::Random a(seed);
        engine::Random b(seed);
        EXPECT_EQ(WaveSchedule(a).Order(), WaveSchedule(b).Order()) << seed;
    }
}

}  // namespace
