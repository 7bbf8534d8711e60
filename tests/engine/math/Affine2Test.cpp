/*
 * Checks that Affine2 scales, then rotates counterclockwise, then moves, that a product applies
 * its right-hand side first, and that angle and scales can be read back.
 */
#include <gtest/gtest.h>

#include "engine/math/Affine2.h"

using engine::Affine2;
using engine::Vec2;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}

}  // namespace

TEST(Affine2, PlacementScalesThenRotatesThenMoves) {
    const Affine2 m = Affine2::FromPlacement({10, 0}, 90.0f, {2, 3});
    // (1,0) is scaled to (2,0), turned to (0,2) and moved to (10,2). Likewise (0,1) becomes (0,3),
    // (-3,0) and (7,0).
    ExpectNear(m.Apply({1, 0}), {10, 2});
    ExpectNear(m.Apply({0, 1}), {7, 0});
    EXPECT_NEAR(m.RotationDegrees(), 90.0f, 1e-4f);
    EXPECT_NEAR(m.ScaleX(), 2.0f, 1e-5f);
    EXPECT_NEAR(m.ScaleY(), 3.0f, 1e-5f);
    // With scales 2 and 3, the larger one applies to a radius.
    EXPECT_NEAR(m.RadiusScale(), 3.0f, 1e-5f);
}

TEST(Affine2, ComposesInnerFirst) {
    const Affine2 outer = Affine2::FromPlacement({5, 5}, 0.0f, {2, 2});
    const Affine2 inner = Affine2::FromPlacement({1, 0}, 90.0f, {1, 1});
    const Vec2 p{0.5f, 0.25f};
    ExpectNear((outer * inner).Apply(p), outer.Apply(inner.Apply(p)));
}

TEST(Affine2, MirroringGivesANegativeYScale) {
    const Affine2 flipped = Affine2{}.ScaledBy(1.0f, -1.0f);
    EXPECT_NEAR(flipped.ScaleY(), -1.0f, 1e-6f);
    EXPECT_NEAR(Affine2::FromPlacement({}, -180.0f, {1, 1}).RotationDegrees(), 180.0f, 1e-4f)
        << "directions stay in (-180, 180]";
}
