#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/random/Random.h"

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42);
    engine::Random b(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
    engine::Random c(43);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += a.Range(0, 1000) == c.Range(0, 1000);
    }
    EXPECT_LT(same, 10);
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(r.Range(2, 5));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its lower bound";
    EXPECT_EQ(r.Range(-5, -4), -5);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    engine::Random r(9);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        EXPECT_GE(v, -1.5f);
        EXPECT_LE(v, 2.5f);
    }
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsFillTheUnitSphereEvenly) {
    // Uniform in the ball: every point inside, the mean at the centre, the mean squared
    // distance 3/5, each octant an eighth, and points reaching out to the surface on each axis.
    engine::Random r(11);
    constexpr int kPoints = 4000;
    engine::Vec3 sum{};
    float sumSquared = 0.0f;
    int octants[8] = {};
    engine::Vec3 reach{};
    for (int i = 0; i < kPoints; ++i) {
        const engine::Vec3 p = r.InsideUnitSphere();
        ASSERT_LE(p.LengthSquared(), 1.0f);
        sum = sum + p;
        sumSquared += p.LengthSquared();
        ++octants[(p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2];
        reach = {std::max(reach.x, std::abs(p.x)), std::max(reach.y, std::abs(p.y)),
                 std::max(reach.z, std::abs(p.z))};
    }
    EXPECT_NEAR(sum.x / kPoints, 0.0f, 0.04f);
    EXPECT_NEAR(sum.y / kPoints, 0.0f, 0.04f);
    EXPECT_NEAR(sum.z / kPoints, 0.0f, 0.04f);
    EXPECT_NEAR(sumSquared / kPoints, 0.6f, 0.03f);
    for (const int count : octants) {
        EXPECT_NEAR(count, kPoints / 8, kPoints / 40);
    }
    EXPECT_GT(reach.x, 0.95f);
    EXPECT_GT(reach.y, 0.95f);
    EXPECT_GT(reach.z, 0.95f);
}

struct InclusiveCase {
    int32_t min;
    int32_t max;
    std::set<int32_t> mustSee;  // each of these turns up within the draws
};

TEST(Random, InclusiveRangeReachesBothEndsUpToTheLimitsOfInt) {
    constexpr int32_t kMax = INT32_MAX;
    constexpr int32_t kMin = INT32_MIN;
    const InclusiveCase cases[] = {
        {2, 4, {2, 3, 4}},    {kMax - 1, kMax, {kMax - 1, kMax}},
        {kMax, kMax, {kMax}}, {kMin, kMin + 1, {kMin, kMin + 1}},
        {-1, 0, {-1, 0}},
    };
    for (const InclusiveCase& c : cases) {
        engine::Random r(5);
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            const int32_t v = r.RangeInclusive(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen, c.mustSee) << c.min << ".." << c.max;
    }
    engine::Random r(5);
    EXPECT_EQ(r.RangeInclusive(3, 2), 3) << "an empty range gives its lower bound";
    // The whole range of int: both signs, and no value outside (the types hold that).
    int negative = 0;
    for (int i = 0; i < 200; ++i) {
        negative += r.RangeInclusive(kMin, kMax) < 0;
    }
    EXPECT_GT(negative, 60);
    EXPECT_LT(negative, 140);
}

TEST(Random, InclusiveRangeDrawsWhatTheExclusiveOneDraws) {
    // Existing seeded battles must not change: [a, b] gives what [a, b + 1) gave.
    engine::Random a(3);
    engine::Random b(3);
    for (int i = 0; i < 200; ++i) {
        const int32_t low = -50 + i;
        const int32_t high = low + i % 17;
        ASSERT_EQ(a.RangeInclusive(low, high), b.Range(low, high + 1)) << i;
    }
}

TEST(Random, KnownSequenceIsStableAcrossBuilds) {
    // A golden sequence: any change to the generator changes every seeded battle.
    engine::Random r(1);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.Range(0, 100));
    EXPECT_EQ(got, (std::vector<int>{39, 33, 14, 24, 16, 97}));
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.879563034f);
}
