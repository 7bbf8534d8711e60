/*
 * Checks SweepCircle, which moves a circle along a direction and reports the colliders it meets,
 * nearest first. Expected values are worked out by hand: distance is how far the circle's center
 * travels, point is where it touches the surface, and normal points from the surface back toward
 * the circle. Beyond plain hits, the tests cover starts that touch or overlap, a zero direction, a
 * result buffer that is too small, and colliders left out by mask or by being inactive.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Box2D's cast stops within a quarter of its linear slop of the surface.
constexpr float CAST_TOLERANCE = 0.003f;

// Compares each axis on its own, so the tolerance bounds the error in x and in y, not the length
// of the difference.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(PhysicsTest, SweepReportsHitsNearestFirst) {
    // Created out of order, so neither creation order nor its reverse gives the expected result.
    engine::Collider* far = CircleAt({6, 0}, 0.5f);
    engine::Collider* near = CircleAt({2, 0}, 0.5f);
    engine::Collider* middle = CircleAt({4, 0}, 0.5f);
    const auto hits = Sweep({0, 0}, 0.5f, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 3u);
    const engine::Collider* order[] = {near, middle, far};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider, order[i]);
        // Both radii are 0.5, so the center stops 1 before each target's center: targets at 2, 4
        // and 6 give distances 1, 3 and 5 and contact points at 1.5, 3.5 and 5.5.
        EXPECT_NEAR(hits[i].distance, 1.0f + 2.0f * static_cast<float>(i), CAST_TOLERANCE);
        ExpectNear(hits[i].point, {1.5f + 2.0f * static_cast<float>(i), 0}, CAST_TOLERANCE);
        ExpectNear(hits[i].normal, {-1, 0}, 1e-4f);
    }
}

TEST_F(PhysicsTest, SweepHitsGiveHandComputedContacts) {
    // When hit is false, the fields after it are not read.
    struct Case {
        const char* name;
        ColliderMaker make;
        Placement placement;
        Vec2 origin;
        float radius;
        Vec2 direction;
        float distance;
        bool hit;
        float hitDistance;
        Vec2 point;
        Vec2 normal;
    };
    // Both components of a unit diagonal, about 0.707. For the slanted face, the circle's center
    // at (x, 1) must be 1 + 0.5 from the box center along (-r2, r2), so (6 - x) * r2 = 1.5 and x
    // is about 3.88; the contact lies 0.5 back along the normal. The diagonal case passes
    // direction (2, 2) yet expects a distance of sqrt(18) - 1, so direction is normalized and does
    // not scale the distance. An overlap at the start gives distance 0, the origin as point and
    // the reversed direction as normal, which is zero for a zero direction.
    const float r2 = std::sqrt(0.5f);
    // clang-format off
    const Case cases[] = {
        {"box face", Box({.size = {2, 2}}), {{5, 0}}, {0, 0.3f}, 0.5f, {1, 0}, 10, true, 3.5f, {4, 0.3f}, {-1, 0}},
        {"box face from above", Box({.size = {2, 2}}), {{5, 0}}, {5.5f, 6}, 0.25f, {0, -1}, 10, true, 4.75f, {5.5f, 1}, {0, 1}},
        {"thin ray", Box({.size = {2, 2}}), {{5, 0}}, {0, 0}, 0.02f, {1, 0}, 10, true, 3.98f, {4, 0}, {-1, 0}},
        {"rounded box", Box({.size = {2, 2}, .edgeRadius = 0.5f}), {{5, 0}}, {0, 0}, 0.5f, {1, 0}, 10, true, 3, {3.5f, 0}, {-1, 0}},
        {"diagonal onto circle", Circle({.radius = 0.5f}), {{3, 3}}, {0, 0}, 0.5f, {2, 2}, 10, true, std::sqrt(18.0f) - 1, {3 - 0.5f * r2, 3 - 0.5f * r2}, {-r2, -r2}},
        {"turned box corner first", Box({.size = {2, 2}}), {{5, 0}, 45}, {0, 0}, 0.5f, {1, 0}, 10, true, 5 - std::sqrt(2.0f) - 0.5f, {5 - std::sqrt(2.0f), 0}, {-1, 0}},
        {"turned box slanted face", Box({.size = {2, 2}}), {{5, 0}, 45}, {0, 1}, 0.5f, {1, 0}, 10, true, 6 - 1.5f * std::sqrt(2.0f), {6 - 1.5f * std::sqrt(2.0f) + 0.5f * r2, 1 - 0.5f * r2}, {-r2, r2}},
        {"capsule side", Capsule({.size = {0.5f, 2}}), {{3, 0}}, {0, 0.2f}, 0.5f, {1, 0}, 10, true, 2.25f, {2.75f, 0.2f}, {-1, 0}},
        {"too short to reach", Box({.size = {2, 2}}), {{5, 0}}, {0, 0}, 0.5f, {1, 0}, 3, false, 0, {}, {}},
        {"passes beside", Box({.size = {1, 1}}), {{5, 3}}, {0, 0}, 0.5f, {1, 0}, 10, false, 0, {}, {}},
        {"moves away", Box({.size = {2, 2}}), {{5, 0}}, {0, 0}, 0.5f, {-1, 0}, 10, false, 0, {}, {}},
        {"overlapping at the start", Circle({.radius = 1}), {{0.5f, 0}}, {0, 0}, 0.5f, {0, 1}, 10, true, 0, {0, 0}, {0, -1}},
        {"no direction, overlapping", Circle({.radius = 1}), {{0.5f, 0}}, {0, 0}, 0.5f, {0, 0}, 10, true, 0, {0, 0}, {0, 0}},
        {"no direction, apart", Circle({.radius = 1}), {{5, 0}}, {0, 0}, 0.5f, {0, 0}, 10, false, 0, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Collider* collider = Place(c.make, c.placement);
        const auto hits = Sweep(c.origin, c.radius, c.direction, c.distance);
        if (!c.hit) {
            EXPECT_TRUE(hits.empty());
        } else if (hits.size() != 1u) {
            // A non-fatal failure on purpose: an ASSERT would leave the test, while this skips the
            // reads of hits[0] and goes on to the next case.
            ADD_FAILURE() << "expected one hit, got " << hits.size();
        } else {
            EXPECT_EQ(hits[0].collider, collider);
            EXPECT_NEAR(hits[0].distance, c.hitDistance, CAST_TOLERANCE);
            ExpectNear(hits[0].point, c.point, CAST_TOLERANCE);
            ExpectNear(hits[0].normal, c.normal, 1e-3f);
        }
        // Switched off rather than destroyed, which takes effect at once, so the next case meets
        // its own collider alone.
        collider->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, SweepTouchingAtTheStartMeetsAtDistanceZero) {
    // Within Box2D's tolerance of the surface the cast itself reports nothing.
    engine::Collider* box = Place(Box({.size = {2, 2}}), {{5, 0}});
    // The box face is at 4 and the circle reaches 3.999, a gap of 0.001. Moving toward the face
    // must count as a hit at exactly 0, while moving away from the same spot must give none.
    const auto toward = Sweep({3.499f, 0}, 0.5f, {1, 0}, 2);
    ASSERT_EQ(toward.size(), 1u);
    EXPECT_EQ(toward[0].collider, box);
    EXPECT_EQ(toward[0].distance, 0.0f);
    ExpectNear(toward[0].normal, {-1, 0}, 1e-3f);
    EXPECT_TRUE(Sweep({3.499f, 0}, 0.5f, {-1, 0}, 2).empty());
}

TEST_F(PhysicsTest, SweepKeepsTheNearestWhenTheBufferIsFull) {
    // Created far to near, so the tree does not hand them over in distance order.
    for (int i = 60; i >= 1; --i) {
        CircleAt({static_cast<float>(i), 0}, 0.25f);
    }
    // Circles stand at 1 to 60 but 50 fit. Those kept must be at 1 to 50, so entry i is the circle
    // at i + 1 and its distance is i + 1 - 0.5; with creation from far to near, a buffer that kept
    // the first ones found could hold the wrong set.
    const auto hits = Sweep({0, 0}, 0.25f, {1, 0}, 100, 50);
    ASSERT_EQ(hits.size(), 50u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, static_cast<float>(i) + 0.5f, CAST_TOLERANCE) << i;
    }
    // An empty buffer is allowed and gives 0.
    EXPECT_EQ(physics.SweepCircle({0, 0}, 0.25f, {1, 0}, 100, engine::ALL_LAYERS, {}), 0u);
}

TEST_F(PhysicsTest, SweepSkipsMaskedAndInactiveColliders) {
    engine::Collider* actor = CircleAt({2, 0}, 0.5f);
    actor->Owner()->SetLayer(engine::PhysicsLayers::ACTOR);
    engine::Collider* obstacle = CircleAt({4, 0}, 0.5f);
    obstacle->Owner()->SetLayer(engine::PhysicsLayers::OBSTACLE);
    CircleAt({3, 0}, 0.5f)->Owner()->SetActive(false);
    std::vector<engine::SweepHit> out(8);
    // The actor at 2 is nearer but not in the mask, and the circle at 3 is inactive, so the
    // obstacle at 4 is the one hit.
    ASSERT_EQ(physics.SweepCircle({0, 0}, 0.5f, {1, 0}, 10,
                                  engine::LayerBit(engine::PhysicsLayers::OBSTACLE), out),
              1u);
    EXPECT_EQ(out[0].collider, obstacle);
    // With all layers the actor comes back, but the inactive circle stays out: two hits, not
    // three.
    EXPECT_EQ(Sweep({0, 0}, 0.5f, {1, 0}, 10).size(), 2u);
}

}  // namespace
}  // namespace physics_test
