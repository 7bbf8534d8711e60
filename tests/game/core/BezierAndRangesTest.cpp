/*
 * Checks the evaluation of Bezier curves, the component that moves an object along one over game
 * time, and the random draws of the int and float ranges. The movement tests start a move, step a
 * fixed number of frames, then read the position and the end flags; their frame counts rest on one
 * step advancing the time by 1/60 second. The range tests draw often enough that an end value left
 * out would show.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/scene/World.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/BezierCurveMovement.h"
#include "game/core/FloatRange.h"
#include "game/core/IntRange.h"

using engine::Vec2;
using game::BezierCurve2D;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

}  // namespace

TEST(BezierCurve2D, DegreeFollowsThePointCount) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float t;
        Vec2 expected;
    };
    // The point count picks the formula: two to five points are evaluated, while none, one or six
    // give the zero vector. For four points at t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so y =
    // 3/8 + 3/8 = 0.75. For five they are 1/16, 4/16, 6/16, 4/16, 1/16, so y = 1 + 1 = 2. A t of 2
    // runs on past the end point to y = 4.
    const Case cases[] = {
        {"two points", {{0, 0}, {0, 2}}, 0.25f, {0, 0.5f}},
        {"three points", {{0, 0}, {1, 2}, {2, 0}}, 0.5f, {1, 1}},
        {"four points", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.5f, {0.5f, 0.75f}},
        {"five points", {{0, 0}, {1, 4}, {2, 0}, {3, 4}, {4, 0}}, 0.5f, {2, 2}},
        {"five points, start", {{3, 1}, {1, 4}, {2, 0}, {3, 4}, {4, 7}}, 0.0f, {3, 1}},
        {"five points, end", {{3, 1}, {1, 4}, {2, 0}, {3, 4}, {4, 7}}, 1.0f, {4, 7}},
        {"unclamped t", {{0, 0}, {0, 2}}, 2.0f, {0, 4}},
        {"six points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 0.5f, {0, 0}},
        {"one point", {{1, 1}}, 0.5f, {0, 0}},
        {"no points", {}, 0.5f, {0, 0}},
    };
    for (const auto& c : cases) {
        ExpectNear(BezierCurve2D::Create(c.points).calculatePoint(c.t), c.expected, c.what);
    }
}

TEST(BezierCurve2D, DirectDegreeCallsOnTooFewPointsGiveZero) {
    // Direct calls bypass the choice by point count, so each formula has to check for itself that
    // it has enough points.
    const BezierCurve2D line = BezierCurve2D::Create({{1, 1}, {2, 2}});
    ExpectNear(line.quadratic(0.5f), {0, 0}, "quadratic");
    ExpectNear(line.cubic(0.5f), {0, 0}, "cubic");
    ExpectNear(line.hyperCubic(0.5f), {0, 0}, "hyperCubic");
}

TEST(BezierCurve2D, CreateCopiesThePoints) {
    std::vector<Vec2> points{{0, 0}, {0, 2}};
    const BezierCurve2D curve = BezierCurve2D::Create(points);
    // A curve that still referred to the caller's vector would now end at (9, 9).
    points[1] = {9, 9};
    EXPECT_EQ(curve.PointCount(), 2);
    EXPECT_EQ(curve.Points()[1], (Vec2{0, 2}));
}

namespace {

class BezierCurveMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = world.CreateObject("Text");
        // The curve has no z of its own, so a z of 3 shows whether the movement leaves it alone.
        node->SetLocalPosition({5, 5, 3});
        mover = node->AddComponent<game::BezierCurveMovement>();
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }

    engine::World world;
    engine::SceneObject* node = nullptr;
    game::BezierCurveMovement* mover = nullptr;
    const BezierCurve2D line = BezierCurve2D::Create({{0, 0}, {0, 2}});
};

}  // namespace

TEST_F(BezierCurveMovementTest, FollowsTheCurveKeepingZAndEndsOnce) {
    StepFrames(1);
    // An idle mover counts as ended but has no end to report, which is why there are two flags.
    EXPECT_TRUE(mover->IsEnded());
    EXPECT_FALSE(mover->JustEnded()) << "nothing has run yet";

    mover->Move(line, 1.0f);
    StepFrames(30);
    // 30 of the 60 frames put t at 0.5, halfway from y = 0 to y = 2.
    EXPECT_NEAR(node->LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(node->LocalPosition().z, 3.0f);
    EXPECT_FALSE(mover->IsEnded());
    EXPECT_FALSE(mover->JustEnded());

    // Makes 61 frames in all, one more than the duration needs, so rounding in the summed frame
    // times cannot leave the move unfinished.
    StepFrames(31);
    EXPECT_EQ(node->LocalPosition(), (engine::Vec3{0, 2, 3}));
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_TRUE(mover->IsEnded());
    // Reading the flag clears it, so the second call in a row gives false.
    EXPECT_TRUE(mover->JustEnded());
    EXPECT_FALSE(mover->JustEnded());
}

TEST_F(BezierCurveMovementTest, StandsStillWhileTheGameIsPaused) {
    StepFrames(1);
    mover->Move(line, 1.0f);
    StepFrames(15);
    const float y = node->LocalPosition().y;
    world.Time().SetTimeScale(0.0f);
    // Twice the length of the whole move, so any progress during the pause would show.
    StepFrames(120);
    EXPECT_EQ(node->LocalPosition().y, y);
    EXPECT_FALSE(mover->JustEnded());
    world.Time().SetTimeScale(1.0f);
    // 15 frames before the pause and 60 after it exceed the 60 needed.
    StepFrames(60);
    EXPECT_TRUE(mover->JustEnded());
}

TEST_F(BezierCurveMovementTest, MovementStartedBeforeTheFirstFrameRuns) {
    // No step has run yet, so whatever the first frame sets up must not cancel this move. 31
    // frames then cover the 30 of half a second.
    mover->Move(line, 0.5f);
    StepFrames(31);
    EXPECT_EQ(node->LocalPosition(), (engine::Vec3{0, 2, 3}));
    EXPECT_TRUE(mover->JustEnded());
}

TEST_F(BezierCurveMovementTest, RestartedMovementReportsItsOwnEnd) {
    StepFrames(1);
    mover->Move(line, 0.1f);
    // 0.1 second is 6 frames, so the first move has ended by now and its end is left unread.
    StepFrames(10);
    mover->Move(BezierCurve2D::Create({{1, 1}, {3, 1}}), 0.1f);
    EXPECT_FALSE(mover->JustEnded()) << "the first end went unread, but a new movement runs";
    StepFrames(10);
    EXPECT_TRUE(mover->JustEnded());
    EXPECT_EQ(node->LocalPosition(), (engine::Vec3{3, 1, 3}));
}

TEST(Ranges, IntRangeIncludesBothEnds) {
    engine::World world(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(game::IntRange(2, 4).Random());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(game::IntRange(7, 7).Random(), 7);
    }
    // At the limits of int, both ends are drawn as well.
    std::set<int32_t> top;
    std::set<int32_t> bottom;
    // An exclusive upper bound computed as max + 1 in 32 bits would overflow at INT32_MAX.
    for (int i = 0; i < 100; ++i) {
        top.insert(game::IntRange(INT32_MAX - 1, INT32_MAX).Random());
        bottom.insert(game::IntRange(INT32_MIN, INT32_MIN + 1).Random());
    }
    EXPECT_EQ(top, (std::set<int32_t>{INT32_MAX - 1, INT32_MAX}));
    EXPECT_EQ(bottom, (std::set<int32_t>{INT32_MIN, INT32_MIN + 1}));
    EXPECT_EQ(game::IntRange(INT32_MAX, INT32_MAX).Random(), INT32_MAX);
}

TEST(Ranges, FloatRangeStaysWithinBothEnds) {
    engine::World world(11);
    const game::FloatRange range(-1.5f, 2.0f);
    // Both start values lie outside the range, so the first draw replaces them.
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = range.Random();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -1.5f);
    EXPECT_LE(highest, 2.0f);
    // The strip from -1.5 to -1.4 is 0.1 of a width of 3.5, which is about 57 of 2000 even draws.
    EXPECT_LT(lowest, -1.4f);
    EXPECT_GT(highest, 1.9f);
    EXPECT_EQ(game::FloatRange(3.0f, 3.0f).Random(), 3.0f);
}
