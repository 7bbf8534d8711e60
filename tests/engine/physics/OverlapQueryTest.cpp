/*
 * Places colliders in a physics world and checks which ones its circle and box queries return. A
 * table of shapes and placements tests the edges with a small circle just inside or outside them;
 * the other tests cover the angle of a query box, the states and layers that hide a collider, and
 * the limit set by the result buffer. Queries run straight after a change, with no world step
 * between, so they must see the new state at once.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CapsuleDirection;

constexpr float PROBE = 0.05f;    // radius of the probing circle
const float D = std::sqrt(0.5f);  // cos 45 degrees

// The maker builds the collider and the placement gives its node's position, angle in degrees and
// scale, in that order. What a case leaves out takes its default.
struct ShapeCase {
    const char* name;
    ColliderMaker make;
    Placement placement;
    Vec2 probe;  // centre of a circle of radius PROBE
    bool hit;
};

// Each probe sits 0.01 inside or outside the shape's edge as worked out by hand.
// clang-format off
const ShapeCase SHAPE_CASES[] = {
    {"box right face inside", Box({.size = {2, 1}}), {{5, 0}}, {6.04f, 0}, true},
    {"box right face outside", Box({.size = {2, 1}}), {{5, 0}}, {6.06f, 0}, false},
    {"box top face inside", Box({.size = {2, 1}}), {{5, 0}}, {5, 0.54f}, true},
    {"box top face outside", Box({.size = {2, 1}}), {{5, 0}}, {5, 0.56f}, false},
    {"box sharp corner inside", Box({.size = {2, 1}}), {{5, 0}}, {6.03f, 0.53f}, true},
    {"box sharp corner outside", Box({.size = {2, 1}}), {{5, 0}}, {6.04f, 0.54f}, false},
    {"box turned 90 long side up", Box({.size = {2, 1}}), {{0, 0}, 90}, {0, 1.04f}, true},
    {"box turned 90 short side across", Box({.size = {2, 1}}), {{0, 0}, 90}, {0.56f, 0}, false},
    {"box turned 45 corner inside", Box({.size = {2, 2}}), {{0, 0}, 45}, {1.46f, 0}, true},
    {"box turned 45 corner outside", Box({.size = {2, 2}}), {{0, 0}, 45}, {1.47f, 0}, false},
    {"box turned 45 edge inside", Box({.size = {2, 2}}), {{0, 0}, 45}, {0.73f, 0.73f}, true},
    {"box turned 45 edge outside", Box({.size = {2, 2}}), {{0, 0}, 45}, {0.75f, 0.75f}, false},
    {"box scaled 2 by 0.5 wide", Box({}), {{0, 0}, 0, {2, 0.5f, 1}}, {1.04f, 0}, true},
    {"box scaled 2 by 0.5 flat", Box({}), {{0, 0}, 0, {2, 0.5f, 1}}, {0, 0.31f}, false},
    {"box scaled then turned 90 tall", Box({}), {{0, 0}, 90, {2, 0.5f, 1}}, {0, 1.04f}, true},
    {"box scaled then turned 90 narrow", Box({}), {{0, 0}, 90, {2, 0.5f, 1}}, {0.31f, 0}, false},
    {"box offset turns with node", Box({.offset = {1, 0}}), {{0, 0}, 90}, {0, 1.54f}, true},
    {"box offset leaves node centre", Box({.offset = {1, 0}}), {{0, 0}, 90}, {0, 0.44f}, false},
    {"rounded box face inside", Box({.edgeRadius = 0.2f}), {}, {0.74f, 0}, true},
    {"rounded box face outside", Box({.edgeRadius = 0.2f}), {}, {0.76f, 0}, false},
    {"rounded box corner inside", Box({.edgeRadius = 0.2f}), {}, {0.5f + 0.24f * D, 0.5f + 0.24f * D}, true},
    {"rounded box corner cut off", Box({.edgeRadius = 0.2f}), {}, {0.5f + 0.26f * D, 0.5f + 0.26f * D}, false},
    {"circle inside", Circle({.radius = 1}), {{3, 0}}, {4.04f, 0}, true},
    {"circle outside", Circle({.radius = 1}), {{3, 0}}, {3, 1.06f}, false},
    {"circle grows with larger scale", Circle({}), {{0, 0}, 0, {2, 0.5f, 1}}, {0, 1.04f}, true},
    {"circle offset scaled", Circle({.offset = {0.5f, 0}}), {{1, 1}, 0, {2, 2, 1}}, {3.04f, 1}, true},
    {"circle offset scaled, beyond", Circle({.offset = {0.5f, 0}}), {{1, 1}, 0, {2, 2, 1}}, {3.06f, 1}, false},
    {"capsule vertical top", Capsule({.size = {0.5f, 2}}), {}, {0, 1.04f}, true},
    {"capsule vertical above top", Capsule({.size = {0.5f, 2}}), {}, {0, 1.06f}, false},
    {"capsule vertical side", Capsule({.size = {0.5f, 2}}), {}, {0.29f, 0}, true},
    {"capsule vertical beside", Capsule({.size = {0.5f, 2}}), {}, {0.31f, 0}, false},
    {"capsule end is round", Capsule({.size = {0.5f, 2}}), {}, {0.25f, 0.95f}, false},
    {"capsule horizontal turned 90", Capsule({.size = {2, 0.5f}, .direction = CapsuleDirection::HORIZONTAL}), {{0, 0}, 90}, {0, 1.04f}, true},
    {"capsule horizontal turned 90 beside", Capsule({.size = {2, 0.5f}, .direction = CapsuleDirection::HORIZONTAL}), {{0, 0}, 90}, {0.31f, 0}, false},
    {"capsule shorter than wide is a circle", Capsule({.size = {1, 0.5f}}), {}, {0, 0.54f}, true},
    {"capsule stretched along its axis", Capsule({}), {{0, 0}, 0, {1, 2, 1}}, {0, 1.04f}, true},
    {"capsule stretched, beyond", Capsule({}), {{0, 0}, 0, {1, 2, 1}}, {0, 1.06f}, false},
    {"triangle hypotenuse inside", Polygon({{0, 0}, {2, 0}, {0, 2}}), {{1, 1}}, {2.02f, 2.02f}, true},
    {"triangle hypotenuse outside", Polygon({{0, 0}, {2, 0}, {0, 2}}), {{1, 1}}, {2.05f, 2.05f}, false},
    {"triangle left side", Polygon({{0, 0}, {2, 0}, {0, 2}}), {{1, 1}}, {0.94f, 2}, false},
    {"triangle mirrored by negative scale", Polygon({{0, 0}, {2, 0}, {0, 2}}), {{0, 0}, 0, {-1, 1, 1}}, {-1, 0.5f}, true},
    {"triangle mirrored leaves its side", Polygon({{0, 0}, {2, 0}, {0, 2}}), {{0, 0}, 0, {-1, 1, 1}}, {1, 0.5f}, false},
    {"clockwise polygon with offset", Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {2, 0}), {}, {3.04f, 0.5f}, true},
};
// clang-format on

class ShapeOverlap : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// A probe hits when its centre is within 0.05 of the shape. The 2 by 1 box at x 5 has its right
// face at 6, so a probe at 6.04 hits and one at 6.06 misses. The round capsule end has its centre
// at (0, 0.75) and radius 0.25; the probe at (0.25, 0.95) is 0.32 away, beyond 0.25 + 0.05, though
// it would hit a square end. A circle scaled by 2 and 0.5 takes the larger factor, so its radius
// of 0.5 becomes 1.
TEST_P(ShapeOverlap, CircleQueryMatchesHandComputedEdges) {
    const ShapeCase& c = GetParam();
    engine::Collider* collider = Place(c.make, c.placement);
    const auto found = InCircle(c.probe, PROBE);
    if (c.hit) {
        // Stops the test on a wrong count, since the next line would read past the end of an empty
        // result.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], collider);
    } else {
        EXPECT_TRUE(found.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeOverlap, ::testing::ValuesIn(SHAPE_CASES),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& ch : name) {
                                 // Spaces and commas both turn into underscores, so two case names
                                 // must differ in more than punctuation.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST_F(PhysicsTest, BoxQueryTurnsByItsAngle) {
    engine::Collider* box = Place(Box({.size = {2, 1}}), {{5, 0}});
    // A thin query box at x 6.2: lying flat it reaches back to 5.7, standing it spans 6.15..6.25.
    EXPECT_EQ(InBox({6.2f, 0}, {1, 0.1f}, 0), std::vector<engine::Collider*>{box});
    EXPECT_TRUE(InBox({6.2f, 0}, {1, 0.1f}, 90).empty());
    // Turned 45 degrees its lower end dips into the box's corner; turned -45 it passes above.
    EXPECT_EQ(InBox({6.2f, 0.8f}, {1, 0.1f}, 45), std::vector<engine::Collider*>{box});
    // At 45 degrees the lower end is near (5.85, 0.45), inside the collider that ends at x 6 and y
    // 0.5. At -45 the low end lies to the right, near (6.55, 0.45), beyond the collider.
    EXPECT_TRUE(InBox({6.2f, 0.8f}, {1, 0.1f}, -45).empty());
    // The query box lies wholly inside the collider, so no edges cross, yet it must count as an
    // overlap.
    EXPECT_EQ(InBox({5, 0}, {0.1f, 0.1f}, 30), std::vector<engine::Collider*>{box});
}

TEST_F(PhysicsTest, QueriesFindOnlyActiveEnabledCollidersOnTheMask) {
    struct Case {
        const char* name;
        // Gets both the node and its collider, since a case may alter either one. The change is
        // made after the collider was added, so the queries must follow it.
        std::function<void(engine::SceneObject&, engine::Collider&)> change;
        engine::LayerMask mask;
        bool found;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", [](auto&, auto&) {}, engine::ALL_LAYERS, true},
        {"inactive object", [](auto& n, auto&) { n.SetActive(false); }, engine::ALL_LAYERS, false},
        {"reactivated object", [](auto& n, auto&) { n.SetActive(false); n.SetActive(true); }, engine::ALL_LAYERS, true},
        {"disabled collider", [](auto&, auto& c) { c.SetEnabled(false); }, engine::ALL_LAYERS, false},
        {"re-enabled collider", [](auto&, auto& c) { c.SetEnabled(false); c.SetEnabled(true); }, engine::ALL_LAYERS, true},
        {"being destroyed", [this](auto& n, auto&) { world.Destroy(&n); }, engine::ALL_LAYERS, false},
        {"collider being destroyed", [this](auto&, auto& c) { world.Destroy(&c); }, engine::ALL_LAYERS, false},
        {"on a masked layer", [](auto& n, auto&) { n.SetLayer(8); }, engine::LayerBit(8), true},
        {"on another layer", [](auto& n, auto&) { n.SetLayer(8); }, engine::LayerBit(9), false},
        {"layer beyond 31", [](auto& n, auto&) { n.SetLayer(40); }, engine::ALL_LAYERS, false},
        {"empty mask", [](auto&, auto&) {}, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* node = Node({{0, 0}}, c.name);
        engine::Collider* collider = node->AddComponent<engine::ColliderCircle>();
        c.change(*node, *collider);
        // Asked before the world steps: an object marked for destruction must already be gone from
        // the results, although its destruction has not ended. Layer 40 has no bit in the mask, so
        // even ALL_LAYERS leaves it out.
        EXPECT_EQ(InCircle({0, 0}, 0.1f, c.mask).size(), c.found ? 1u : 0u);
        world.Step();  // ends the destruction of the case's objects
        // Every case uses the origin, so a collider that can still be found would add to the next
        // case's count. Those that are inactive or disabled may stay, as later queries pass over
        // them too.
        for (engine::Collider* left : InCircle({0, 0}, 0.1f)) {
            world.Destroy(left->Owner());
        }
        // Ends the destruction of the leftovers before the next case places its node.
        world.Step();
    }
}

// Only the parent is switched, and the child's own flag is left alone. The collider must drop out
// with the parent and return with it, without being added again.
TEST_F(PhysicsTest, ColliderUnderAnInactiveParentIsNotFound) {
    engine::SceneObject* parent = Node({{0, 0}}, "parent");
    engine::SceneObject* child = Node({{1, 0}}, "child", parent);
    child->AddComponent<engine::ColliderCircle>();
    parent->SetActive(false);
    EXPECT_TRUE(InCircle({1, 0}, 0.1f).empty());
    parent->SetActive(true);
    EXPECT_EQ(InCircle({1, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsTest, OverlapResultsStopAtTheBufferSize) {
    for (int i = 0; i < 60; ++i) {
        // The centres run from x 0 to 0.59 with radius 1, so all 60 circles overlap each query
        // below.
        CircleAt({0.01f * static_cast<float>(i), 0}, 1);
    }
    std::vector<engine::Collider*> out(50);
    EXPECT_EQ(physics.CollidersInCircle({0, 0}, 1, engine::ALL_LAYERS, out), 50u);
    EXPECT_EQ(physics.CollidersInBox({0, 0}, {1, 1}, 0, engine::ALL_LAYERS, out), 50u);
    // The buffer now holds the box query's results. Sorting brings equal pointers together, so
    // unique returns the end only if no collider was reported twice.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(std::unique(out.begin(), out.end()), out.end());
    // An empty buffer is allowed and gives a count of zero.
    EXPECT_EQ(physics.CollidersInCircle({0, 0}, 1, engine::ALL_LAYERS, {}), 0u);
    // The fixture's helper returns all 60, which shows that the limit of 50 came from the caller's
    // buffer and not from the query.
    EXPECT_EQ(InCircle({0, 0}, 1).size(), 60u);
}

}  // namespace
}  // namespace physics_test
