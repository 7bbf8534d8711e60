/*
 * Compares ConvexShape2D::Overlaps with Box2D's general distance routine, which serves as the
 * reference answer. A table of hand-worked pairs fixes the expected result for each situation, a
 * seeded run tries thousands of pairs close to touching, and a last test feeds in NaN and infinite
 * values. Overlaps is asked in both orders throughout, since a shortcut may treat its two shapes
 * differently.
 */
#include <gtest/gtest.h>

#include <box2d/b2_distance.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/physics/ConvexShape2D.h"

namespace {

using engine::ConvexShape2D;
using engine::Vec2;

// What Box2D's distance routine says of two shapes, radii included: the answer every
// shortcut of Overlaps must give.
bool OverlapByDistance(const ConvexShape2D& a, const ConvexShape2D& b) {
    // The Box2D proxies keep pointers to these arrays rather than copies, so the arrays must live
    // until b2Distance returns.
    std::array<b2Vec2, ConvexShape2D::MAX_VERTICES> pointsA;
    std::array<b2Vec2, ConvexShape2D::MAX_VERTICES> pointsB;
    for (int i = 0; i < a.count; ++i) {
        pointsA[i].Set(a.vertices[i].x, a.vertices[i].y);
    }
    for (int i = 0; i < b.count; ++i) {
        pointsB[i].Set(b.vertices[i].x, b.vertices[i].y);
    }
    b2DistanceInput input;
    input.proxyA.Set(pointsA.data(), a.count, a.radius);
    input.proxyB.Set(pointsB.data(), b.count, b.radius);
    // The vertices already stand in world space, so neither shape needs a further transform.
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    // With radii on, the distance is what remains after both are subtracted, and zero once the
    // rounded shapes meet.
    input.useRadii = true;
    b2SimplexCache cache;
    // A zero count tells b2Distance to start afresh; otherwise it would read the cache's unset
    // contents as an earlier result.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // The tolerance is about 1.2e-6, so shapes that just touch, or miss by a rounding error, count
    // as overlapping.
    return output.distance < 10.0f * b2_epsilon;
}

// A shape given point by point, in the order the points are listed.
ConvexShape2D Points(std::initializer_list<Vec2> points, float radius = 0.0f) {
    ConvexShape2D shape;
    for (const Vec2 p : points) {
        // The count is also the next free slot, so a caller may list at most MAX_VERTICES points.
        shape.vertices[shape.count++] = p;
    }
    shape.radius = radius;
    return shape;
}

ConvexShape2D Box(Vec2 center, Vec2 size, float angle = 0.0f) {
    return ConvexShape2D::Box(center, size, angle);
}

// The box as a collider on a node with x scale -1 builds it: the same corners, wound the
// other way.
ConvexShape2D MirroredBox(Vec2 center, Vec2 size) {
    ConvexShape2D shape = Box(center, size);
    for (int i = 0; i < shape.count; ++i) {
        // Reflects x about the centre: with the centre at 1, a corner at 1.5 goes to 0.5. The
        // corners keep their places in the array, which is what turns the winding round.
        shape.vertices[i].x = 2.0f * center.x - shape.vertices[i].x;
    }
    return shape;
}

ConvexShape2D Circle(Vec2 center, float radius) {
    return ConvexShape2D::Circle(center, radius);
}

// The name also becomes the test's name, so it must be unique. The expected answer holds for both
// orders of the pair.
struct PairCase {
    const char* name;
    ConvexShape2D a;
    ConvexShape2D b;
    bool overlap;
};

// Each component of a unit vector at 45 degrees. A circle centred 0.51 out from the box corner
// along it misses with radius 0.5, and one at 0.49 overlaps, though the bounding boxes overlap in
// both cases. It must stand before the table, which uses it while being initialised.
const float DIAGONAL = std::sqrt(0.5f);

// clang-format off
const PairCase PAIR_CASES[] = {
    {"boxes apart", Box({0, 0}, {1, 1}), Box({1.2f, 0}, {1, 1}), false},
    {"boxes overlapping", Box({0, 0}, {1, 1}), Box({0.9f, 0.3f}, {1, 1}), true},
    {"boxes sharing an edge", Box({0, 0}, {1, 1}), Box({1, 0}, {1, 1}), true},
    {"boxes sharing a corner", Box({0, 0}, {1, 1}), Box({1, 1}, {1, 1}), true},
    {"boxes one inside the other", Box({0, 0}, {4, 4}), Box({0.5f, -0.5f}, {1, 1}), true},
    {"boxes diagonally apart", Box({0, 0}, {1, 1}), Box({1.01f, 1.01f}, {1, 1}), false},
    {"boxes just apart far out", Box({30, 1.4f}, {0.5f, 0.4f}), Box({30.5f, 1.4f}, {0.4f, 0.3f}), false},
    {"box and mirrored box touching", Box({0, 0}, {1, 1}), MirroredBox({1, 0.5f}, {1, 1}), true},
    {"box and mirrored box apart", Box({0, 0}, {1, 1}), MirroredBox({1.1f, 0.5f}, {1, 1}), false},
    {"box wound upward first", Points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), Box({1.4f, 0.5f}, {0.6f, 0.2f}), false},
    {"box wound upward first, touching", Points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), Box({1.3f, 0.5f}, {0.6f, 0.2f}), true},
    {"boxes of no size on the same spot", Box({2, 2}, {0, 0}), Box({2, 2}, {0, 0}), true},
    {"flat box on an edge", Box({0, 0}, {1, 1}), Box({0, 0.5f}, {0.4f, 0}), true},
    {"box turned 90 degrees, touching", Box({0, 0}, {2, 1}, 90), Box({0, 1.5f}, {1, 1}), true},
    {"box turned 90 degrees, apart", Box({0, 0}, {2, 1}, 90), Box({1.01f, 0}, {1, 1}), false},
    {"box turned 45 degrees, corner in", Box({0, 0}, {2, 2}, 45), Box({1.9f, 0}, {1, 1}), true},
    {"box turned 45 degrees, corner out", Box({0, 0}, {2, 2}, 45), Box({2, 0}, {0.5f, 0.5f}), false},
    {"circle on a box face", Circle({1.5f, 0}, 0.5f), Box({0, 0}, {2, 2}), true},
    {"circle off a box face", Circle({1.51f, 0}, 0.5f), Box({0, 0}, {2, 2}), false},
    {"circle cut off by a box corner", Circle({1 + 0.51f * DIAGONAL, 1 + 0.51f * DIAGONAL}, 0.5f), Box({0, 0}, {2, 2}), false},
    {"circle over a box corner", Circle({1 + 0.49f * DIAGONAL, 1 + 0.49f * DIAGONAL}, 0.5f), Box({0, 0}, {2, 2}), true},
    {"circle around a box", Circle({0, 0}, 5), Box({1, 1}, {0.5f, 0.5f}), true},
    {"circle inside a box", Circle({0.2f, 0.1f}, 0.1f), Box({0, 0}, {2, 2}), true},
    {"circles touching", Circle({0, 0}, 1), Circle({1.5f, 0}, 0.5f), true},
    {"circles apart", Circle({0, 0}, 1), Circle({1.2f, 1.2f}, 0.5f), false},
    {"circles overlapping on a slant", Circle({0, 0}, 1), Circle({1, 1}, 0.5f), true},
    {"points on the same spot", Circle({3, 3}, 0), Circle({3, 3}, 0), true},
    {"rounded box reaching a box", Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.2f), Box({1.45f, 0.5f}, {0.5f, 0.5f}), true},
    {"rounded box short of a box", Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.2f), Box({1.5f, 0.5f}, {0.55f, 0.5f}) , false},
    {"rounded corner short of a circle", Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.2f), Circle({1.3f, 1.3f}, 0.2f), false},
    {"level capsule over a box", Points({{0, 0}, {2, 0}}, 0.25f), Box({1, 0.5f}, {0.6f, 0.6f}), true},
    {"upright capsule beside a box", Points({{0, 0}, {0, 2}}, 0.25f), Box({0.6f, 1}, {0.6f, 0.6f}), false},
    {"slanted capsule beside a box", Points({{0, 0}, {2, 2}}, 0.1f), Box({2, 0}, {1, 1}), false},
    {"triangle and box", Points({{0, 0}, {2, 0}, {0, 2}}), Box({1.2f, 1.2f}, {0.2f, 0.2f}), false},
};
// clang-format on

class ShapePair : public ::testing::TestWithParam<PairCase> {};

// The last check holds the hand-worked answer against the distance routine, so a wrong table entry
// fails as well. For example, the rounded corner at (1, 1) is 0.424 from the circle's centre at
// (1.3, 1.3), more than the two radii of 0.2 together, so the pair is apart.
TEST_P(ShapePair, OverlapIsTheDistanceRoutinesAnswerBothWays) {
    const PairCase& c = GetParam();
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
    EXPECT_EQ(OverlapByDistance(c.a, c.b), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePair, ::testing::ValuesIn(PAIR_CASES),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores here.
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Seeded pairs crowded around touching, where rounding decides, far from the origin as on the
// lanes: whatever the shortcut answers must be what the distance routine answers.
TEST(ShapeOverlapNearTouching, MatchesTheDistanceRoutineOnManyPairs) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    auto shape = [&](Vec2 center) {
        // Drawn before the kind is chosen, so a circle uses up these two numbers as well. Sizes
        // start at zero, which brings in boxes that are almost flat.
        const Vec2 size{between(0.0f, 1.5f), between(0.0f, 1.5f)};
        // The remainder 5 has no case of its own and gives a plain upright box.
        switch (rng() % 6) {
            case 0:
                return Circle(center, between(0.0f, 1.0f));
            case 1:
                return MirroredBox(center, size);
            case 2:
                return Box(center, size, 90.0f * static_cast<float>(rng() % 4));
            case 3: {
                ConvexShape2D rounded = Box(center, size);
                rounded.radius = between(0.0f, 0.3f);
                return rounded;
            }
            case 4:
                // A level capsule whose left end, not its middle, is at the given centre.
                return Points({center, center + Vec2{size.x, 0.0f}}, between(0.0f, 0.5f));
            default:
                return Box(center, size);
        }
    };
    int overlapping = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vec2 at{between(-60.0f, 60.0f), between(-10.0f, 10.0f)};
        const ConvexShape2D a = shape(at);
        // Put b where its bounds just meet a's, then nudge it by a little or by nothing.
        const ConvexShape2D probe = shape({0.0f, 0.0f});
        const float side = (rng() % 2 == 0) ? 1.0f : -1.0f;
        const engine::Bounds2 boundsA = a.Bounds();
        const engine::Bounds2 boundsProbe = probe.Bounds();
        // The x shift that brings the facing sides together. If a ends at 3 and the probe's bounds
        // start at -0.5, a reach of 3.5 puts b's left side at 3.
        const float reach = side > 0.0f ? boundsA.max.x - boundsProbe.min.x
                                        : boundsA.min.x - boundsProbe.max.x;
        // All six entries are worked out for every pair, so the number of random draws does not
        // depend on which is picked. The smallest nudges are near the distance tolerance; where
        // coordinates pass 32, floats are 3.8e-6 apart and such a nudge is rounded away.
        const float nudges[] = {0.0f,
                                1e-6f,
                                -1e-6f,
                                between(-1e-3f, 1e-3f),
                                between(-0.02f, 0.02f),
                                between(-0.3f, 0.3f)};
        const float nudge = nudges[rng() % 6];
        // Multiplying by the side makes a positive nudge widen the gap on either side of a. The y
        // offset lets some pairs miss each other vertically or meet at corners.
        const Vec2 shift{reach + side * nudge, at.y + between(-1.5f, 1.5f)};
        ConvexShape2D b = probe;
        for (int k = 0; k < b.count; ++k) {
            b.vertices[k] = b.vertices[k] + shift;
        }
        const bool expected = OverlapByDistance(a, b);
        overlapping += expected ? 1 : 0;
        ASSERT_EQ(a.Overlaps(b), expected) << "pair " << i;
        // Compared with the routine asked in the same order, not with the answer above, because
        // rounding this close to touching may differ between the orders.
        ASSERT_EQ(b.Overlaps(a), OverlapByDistance(b, a)) << "pair " << i;
    }
    // The pairs cover both answers in good measure.
    EXPECT_GT(overlapping, 4000);
    // The limits are a fifth and four fifths of the 20,000 pairs, loose enough for standard
    // libraries whose distributions turn the same seed into different floats.
    EXPECT_LT(overlapping, 16000);
}

// Every ordered comparison with NaN is false, so a shortcut that looks for a gap would find none
// and report an overlap. No answer is written down here; Overlaps must only agree with the
// distance routine.
TEST(ShapeOverlapNearTouching, UnsoundCoordinatesGoToTheDistanceRoutine) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const ConvexShape2D box = Box({0, 0}, {1, 1});
    for (const ConvexShape2D& odd : {Circle({nan, 0}, 0.5f), Circle({inf, 0}, 0.5f),
                                     Circle({0, 0}, inf), Box({nan, 0}, {1, 1})}) {
        EXPECT_EQ(odd.Overlaps(box), OverlapByDistance(odd, box));
        EXPECT_EQ(box.Overlaps(odd), OverlapByDistance(box, odd));
    }
}

}  // namespace
