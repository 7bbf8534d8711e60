/*
 * Puts wrong settings into colliders through their setters and definitions, and checks that each
 * mistake logs one error and leaves a usable shape. A refused setter keeps the value the collider
 * had, while a polygon built from a bad definition falls back to a default outline. The last test
 * sends a definition through a collider and reads it back.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, NegativeSizesAreRefusedAndTheOldOneKept) {
    auto* box = static_cast<engine::ColliderBox*>(Place(Box({.size = {2, 1}})));
    auto* circle = static_cast<engine::ColliderCircle*>(Place(Circle({.radius = 0.3f})));
    auto* capsule = static_cast<engine::ColliderCapsule*>(Place(Capsule({})));
    LogCapture log;
    box->SetSize({-1, 1});
    box->SetEdgeRadius(-0.1f);
    circle->SetRadius(-2);
    capsule->SetSize({1, -1});
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(box->Size(), Vec2(2, 1));
    // Neither this edge radius nor the capsule size below was set, so both must still hold their
    // defaults.
    EXPECT_EQ(box->EdgeRadius(), 0.0f);
    EXPECT_EQ(circle->Radius(), 0.3f);
    EXPECT_EQ(capsule->Size(), Vec2(0.5f, 1));
}

TEST_F(PhysicsTest, PolygonRefusesOutlinesThatAreNotConvexPolygons) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    // clang-format off
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"nine points", {{1, 0}, {0.8f, 0.6f}, {0.3f, 0.95f}, {-0.3f, 0.95f}, {-0.8f, 0.6f}, {-1, 0}, {-0.8f, -0.6f}, {0, -1}, {0.8f, -0.6f}}},
        {"all on a line", {{0, 0}, {1, 1}, {2, 2}}},
        {"dented", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}},
        {"crossed", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
    };
    // clang-format on
    auto* polygon = static_cast<engine::ColliderPolygon*>(Place(Polygon({{0, 0}, {1, 0}, {0, 1}})));
    // One triangle serves all the cases, so a refused outline must not spoil it for the next. The
    // nine points do form a convex outline; their number alone is the reason to refuse them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(polygon->SetPoints(c.points));
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(polygon->Points().size(), 3u);
    }
    // The corner (1, 0) lies on the edge from (0, 0) to (2, 0), a zero turn that is allowed while
    // other corners still enclose an area.
    EXPECT_TRUE(polygon->SetPoints({{0, 0}, {1, 0}, {2, 0}, {2, 2}}))
        << "a corner on a straight edge is allowed";
}

TEST_F(PhysicsTest, PolygonWithABadDefinitionIsTheUnitSquare) {
    LogCapture log;
    engine::Collider* polygon = Place(Polygon({{0, 0}, {1, 0}}), {{4, 0}});
    EXPECT_EQ(log.Errors().size(), 1u);
    const engine::Bounds2 bounds = polygon->WorldBounds();
    // The unit square is centred on the node at x 4, so it spans 3.5 to 4.5.
    EXPECT_EQ(bounds.min, Vec2(3.5f, -0.5f));
    EXPECT_EQ(bounds.max, Vec2(4.5f, 0.5f));
}

TEST_F(PhysicsTest, DefinitionsGiveBackTheSettings) {
    const engine::ColliderCapsuleDef def{.size = {2, 0.5f},
                                         .offset = {1, 2},
                                         .direction = engine::CapsuleDirection::HORIZONTAL,
                                         .trigger = true,
                                         .enabled = false};
    auto* capsule = static_cast<engine::ColliderCapsule*>(Place(Capsule(def)));
    const engine::ColliderCapsuleDef back = capsule->Definition();
    EXPECT_EQ(back.size, def.size);
    EXPECT_EQ(back.offset, def.offset);
    EXPECT_EQ(back.direction, def.direction);
    EXPECT_TRUE(back.trigger);
    EXPECT_FALSE(back.enabled);
    // The probe sits at the capsule's centre, its offset from the origin, so only the disabled
    // state can hide it.
    EXPECT_TRUE(InCircle({1, 2}, 0.1f).empty()) << "created disabled";
}

}  // namespace
}  // namespace physics_test
