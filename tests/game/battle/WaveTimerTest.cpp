#include "game/battle/WaveTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using game::WaveTimer;

// Runs the timer at a fixed frame time as the battle controller does (a due wave is spawned
// and the next scheduled, 20 waves in all) and gives the game time of each wave.
std::vector<double> WaveTimes(float frame, int waves = 20) {
    WaveTimer timer;
    timer.Start();
    std::vector<double> times;
    double now = 0.0;
    for (int f = 0; f < 1'000'000 && static_cast<int>(times.size()) < waves; ++f) {
        now += frame;
        if (timer.Tick(frame)) {
            times.push_back(now);
            if (static_cast<int>(times.size()) < waves) {
                timer.ScheduleNext();
            }
        }
    }
    return times;
}

struct RateCase {
    const char* label;
    float frame;
};

// Wave n is due at 10 + 30 n s: each comes in the first frame that reaches its moment, at
// any frame rate, with no frame lost per wave.
TEST(WaveTimerTest, WaveNComesAtTenPlusThirtyNSeconds) {
    const RateCase cases[] = {
        {"60 fps", 1.0f / 60.0f},       {"30 fps", 1.0f / 30.0f},   {"50 fps", 1.0f / 50.0f},
        {"uneven 70 ms frames", 0.07f}, {"144 fps", 1.0f / 144.0f},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> times = WaveTimes(c.frame);
        ASSERT_EQ(times.size(), 20u);
        for (size_t n = 0; n < times.size(); ++n) {
            const double due = 10.0 + 30.0 * static_cast<double>(n);
            EXPECT_GE(times[n], due - 1e-3) << "wave " << n;
            EXPECT_LT(times[n], due + c.frame) << "wave " << n;
        }
    }
}

TEST(WaveTimerTest, TheTwentiethWaveAt60FpsComesAtFrame34800) {
    const float frame = 1.0f / 60.0f;
    WaveTimer timer;
    timer.Start();
    int spawned = 0;
    int lastFrame = 0;
    for (int f = 1; f <= 40000 && spawned < 20; ++f) {
        if (timer.Tick(frame)) {
            ++spawned;
            lastFrame = f;
            timer.ScheduleNext();
        }
    }
    EXPECT_EQ(spawned, 20);
    EXPECT_EQ(lastFrame, 34800);  // 580 s
}

TEST(WaveTimerTest, NothingIsDueBeforeStartOrAfterTheLastWave) {
    WaveTimer timer;
    EXPECT_FALSE(timer.IsPending());
    EXPECT_FALSE(timer.Tick(100.0f));

    timer.Start();
    EXPECT_TRUE(timer.IsPending());
    EXPECT_FALSE(timer.Tick(9.5f));
    EXPECT_TRUE(timer.Tick(0.5f));
    // The last wave: no next one is scheduled.
    EXPECT_FALSE(timer.IsPending());
    EXPECT_FALSE(timer.Tick(60.0f));
}

TEST(WaveTimerTest, PausedFramesDoNotCountAndRestartGoesBackToTenSeconds) {
    WaveTimer timer;
    timer.Start();
    EXPECT_FALSE(timer.Tick(8.0f));
    EXPECT_FALSE(timer.Tick(0.0f));  // time scale 0
    EXPECT_DOUBLE_EQ(timer.TimeNextWave(), 2.0);
    timer.Start();
    EXPECT_DOUBLE_EQ(timer.TimeNextWave(), 10.0);
    timer.Stop();
    EXPECT_FALSE(timer.Tick(20.0f));
}

// A frame that runs past a whole interval leaves the next wave due at once: waves catch up
// one a frame instead of stopping.
TEST(WaveTimerTest, AFrameLongerThanTheIntervalCatchesUpOneWaveAFrame) {
    WaveTimer timer;
    timer.Start();
    ASSERT_TRUE(timer.Tick(75.0f));  // 65 s past the first wave
    timer.ScheduleNext();
    EXPECT_TRUE(timer.Tick(0.0f));  // the second, due at 40 s
    timer.ScheduleNext();
    EXPECT_TRUE(timer.Tick(0.0f));  // the third, due at 70 s
    timer.ScheduleNext();
    EXPECT_FALSE(timer.Tick(0.0f));
    EXPECT_NEAR(timer.TimeNextWave(), 25.0, 1e-9);  // the fourth at 100 s
}

}  // namespace
