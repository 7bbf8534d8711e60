/*
 * Checks how real time is turned into whole fixed steps, and how pointers get small reusable ids.
 * The timer table feeds its display frames to one timer in order, so time left over from one frame
 * counts towards the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/app/FixedStepTimer.h"
#include "engine/app/PointerIds.h"

namespace {

using engine::FixedStepTimer;

constexpr double kStep = 1.0 / 60.0;

struct TimerCase {
    const char* what;
    int speed;
    std::vector<double> frames;      // real seconds of each display frame
    std::vector<int> expectedSteps;  // steps due after each
};

// Names the case in test output.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.what;
}

class FixedStepTimerTable : public testing::TestWithParam<TimerCase> {};

TEST_P(FixedStepTimerTable, RunsWholeStepsOnly) {
    // At speed 1 at most 4 steps run per frame. A stall of 1.0 s is worth 60 steps: 4 run, the
    // rest is dropped, and the next frame gives 1. At speed 2 the cap is 8.
    FixedStepTimer timer(kStep, 4);
    timer.SetSpeed(GetParam().speed);
    std::vector<int> steps;
    for (double elapsed : GetParam().frames) {
        steps.push_back(timer.Advance(elapsed));
    }
    EXPECT_EQ(steps, GetParam().expectedSteps) << GetParam().what;
}

// In the slow display row, 2.5 steps of time give 2 and carry 0.5, which the next half step
// completes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepTimerTable,
    testing::Values(TimerCase{"one display frame, one step", 1, {kStep, kStep, kStep}, {1, 1, 1}},
                    TimerCase{"a fast display accumulates",
                              1,
                              {kStep / 2, kStep / 2, kStep / 2, kStep / 2},
                              {0, 1, 0, 1}},
                    TimerCase{"a slow display catches up", 1, {2.5 * kStep, 0.5 * kStep}, {2, 1}},
                    TimerCase{
                        "speed-up runs more steps, not longer ones", 3, {kStep, kStep / 3}, {3, 1}},
                    TimerCase{"a stall is capped and the rest dropped", 1, {1.0, kStep}, {4, 1}},
                    TimerCase{"the cap grows with the speed", 2, {1.0}, {8}},
                    TimerCase{"time running backwards counts as none", 1, {-1.0, kStep}, {0, 1}},
                    TimerCase{"speeds below one count as one", 0, {kStep}, {1}}));

TEST(FixedStepTimer, TellsHowLongUntilTheNextStep) {
    FixedStepTimer timer(kStep, 4);
    EXPECT_NEAR(timer.UntilNextStep(), kStep, 1e-12);
    // One step runs and 0.25 is carried, which leaves 0.75 of a step. The wait is in real time, so
    // speed 3 cuts it to 0.25.
    timer.Advance(kStep * 1.25);
    EXPECT_NEAR(timer.UntilNextStep(), kStep * 0.75, 1e-9);
    timer.SetSpeed(3);
    EXPECT_NEAR(timer.UntilNextStep(), kStep * 0.25, 1e-9);
}

TEST(PointerIds, GivesSmallStableIdsAndReusesThem) {
    engine::PointerIds ids;
    EXPECT_EQ(ids.Press(987654321), 1);
    EXPECT_EQ(ids.Press(-5), 2);
    EXPECT_EQ(ids.Press(987654321), 1) << "a repeated press keeps its id";
    EXPECT_EQ(ids.Find(-5), 2);
    EXPECT_EQ(ids.Release(987654321), 1);
    EXPECT_EQ(ids.Find(987654321), engine::PointerIds::kNone);
    EXPECT_EQ(ids.Release(987654321), engine::PointerIds::kNone) << "lifting twice";
    EXPECT_EQ(ids.Press(42), 1) << "the freed id comes back first";
    // Fingers 42 and -5 still hold ids, so these eight bring the total to ten and the next new
    // finger gets none.
    for (int64_t finger = 100; finger < 108; ++finger) {
        EXPECT_NE(ids.Press(finger), engine::PointerIds::kNone);
    }
    EXPECT_EQ(ids.Press(999), engine::PointerIds::kNone) << "more fingers than ids";
}

}  // namespace
