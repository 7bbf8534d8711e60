#include <gtest/gtest.h>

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

TEST(Random, PointsInsideTheUnitSphere) {
    engine::Random r(11);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(r.InsideUnitSphere().LengthSquared(), 1.0f);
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
