/*
 * Makes colliders by shape kind and copies shapes between them, checking that a copy succeeds only
 * within one kind. The fixture builds one collider of each kind with settings of its own, and the
 * tests compare a copy's bounds with its source's or check that a refused target kept its values.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::ColliderShape;

// One configured collider of each kind, on its own node.
struct Shapes {
    engine::ColliderBox* box;
    engine::ColliderCircle* circle;
    engine::ColliderCapsule* capsule;
    engine::ColliderPolygon* polygon;
};

class ColliderShapeKindTest : public PhysicsTest {
protected:
    // Each call makes four new nodes, so two calls give independent sets. The offsets move the
    // shapes off their nodes: the circle spans (-0.7, 1.3) to (0.7, 2.7), which a copy that lost
    // the offset or radius would miss.
    Shapes Configured() {
        const Vec2 triangle[] = {{0, 0}, {2, 0}, {0, 1}};
        return {
            Node({})->AddComponent<engine::ColliderBox>(
                engine::ColliderBoxDef{.size = {3, 2}, .offset = {1, 0}, .edgeRadius = 0.2f}),
            Node({})->AddComponent<engine::ColliderCircle>(
                engine::ColliderCircleDef{.radius = 0.7f, .offset = {0, 2}}),
            Node({})->AddComponent<engine::ColliderCapsule>(
                engine::ColliderCapsuleDef{.size = {2, 0.5f},
                                           .offset = {0, -1},
                                           .direction = engine::CapsuleDirection::HORIZONTAL}),
            Node({})->AddComponent<engine::ColliderPolygon>(engine::ColliderPolygonDef{
                .points = triangle, .offset = {-1, 0}, .edgeRadius = 0.1f}),
        };
    }
};

TEST_F(ColliderShapeKindTest, AddToMakesEachKindAndCopiesTakeTheWholeShape) {
    const Shapes from = Configured();
    // Matched by index with the kinds below, so both lists must keep the same order.
    const Collider* sources[] = {from.box, from.circle, from.capsule, from.polygon};
    const ColliderShape kinds[] = {ColliderShape::BOX, ColliderShape::CIRCLE,
                                   ColliderShape::CAPSULE, ColliderShape::POLYGON};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(static_cast<int>(kinds[i]));
        // Made as a trigger, which no source asks for, so the check after the copy shows that the
        // flag did not come along.
        Collider* copy = Collider::AddTo(*Node({}, "copy"), kinds[i], true);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ShapeKind(), kinds[i]);
        EXPECT_EQ(sources[i]->ShapeKind(), kinds[i]);
        EXPECT_TRUE(copy->IsTrigger());
        EXPECT_TRUE(copy->CopyShapeFrom(*sources[i]));
        EXPECT_TRUE(copy->IsTrigger()) << "the copy keeps its own trigger flag";
        // Both stand at the origin: the same shape has the same bounds.
        EXPECT_EQ(copy->WorldBounds().min, sources[i]->WorldBounds().min);
        EXPECT_EQ(copy->WorldBounds().max, sources[i]->WorldBounds().max);
    }
    // OTHER names no shape that can be made, so the caller gets null instead of a collider.
    EXPECT_EQ(Collider::AddTo(*Node({}), ColliderShape::OTHER, false), nullptr);
}

TEST_F(ColliderShapeKindTest, CopyFromAnotherKindIsRefusedAndChangesNothing) {
    const Shapes from = Configured();
    const Shapes to = Configured();
    // Moves the radius off the configured 0.7, so falling back to that value would show too.
    to.circle->SetRadius(0.2f);
    EXPECT_FALSE(to.circle->CopyShapeFrom(*from.box));
    EXPECT_FALSE(to.circle->CopyShapeFrom(*from.polygon));
    EXPECT_FLOAT_EQ(to.circle->Radius(), 0.2f);
    EXPECT_FALSE(to.box->CopyShapeFrom(*from.capsule));
    EXPECT_EQ(to.box->Size(), Vec2(3, 2));
    EXPECT_TRUE(to.polygon->CopyShapeFrom(*to.polygon)) << "itself: nothing to change";
    // Copying onto itself must not empty the points before reading them.
    EXPECT_EQ(to.polygon->Points().size(), 3u);
}

}  // namespace
}  // namespace physics_test
