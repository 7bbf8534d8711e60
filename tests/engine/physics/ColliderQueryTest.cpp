/*
 * Exercises the collider queries: which colliders touch a probe, the first one a callback picks,
 * what lies in a circle, distances between shapes, and world bounds. Queries write into a buffer
 * the caller has sized and return how many they wrote, so the tests shrink the buffer to that
 * count. FirstTouching follows the same order as CollidersTouching, which lets the tests compare
 * the two. Most checks run without stepping the world, since queries must see placements, moves
 * and shape changes at once.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CapsuleDirection;
using engine::ColliderFilter;
using engine::LayerBit;
using engine::PhysicsLayers;

// Sorted, because queries return colliders in the order of their internal tree, which a test
// should not have to know. Equal names are kept, so the number of colliders is compared too.
std::vector<std::string> Names(std::vector<engine::Collider*> colliders) {
    std::vector<std::string> names;
    for (engine::Collider* c : colliders) {
        names.push_back(c->Owner()->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The probe spans -1 to 1 on both axes, so a circle of radius 0.5 at distance 1 overlaps it. It is
// a trigger itself and must not turn up in its own results, not even when triggers are asked for.
class TouchingTest : public PhysicsTest {
protected:
    // A trigger box at the origin, and around it colliders that differ in one respect each.
    engine::Collider* probe = Place(Box({.size = {2, 2}, .trigger = true}), {}, "probe");

    void SetUp() override {
        Place(Circle({.radius = 0.5f}), {{1, 0}}, "solid");
        Place(Circle({.radius = 0.5f, .trigger = true}), {{-1, 0}}, "trigger");
        Place(Circle({.radius = 0.5f}), {{0, 1}}, "actor")->Owner()->SetLayer(PhysicsLayers::ACTOR);
        Place(Circle({.radius = 0.5f}), {{0, -1}}, "platform")
            ->Owner()
            ->SetLayer(PhysicsLayers::PLATFORM);
        // Same spot as the probe but at z = 5. Depth plays no part in touching unless the filter
        // asks for it.
        Place(Circle({.radius = 0.5f}), {{0, 0, 5}}, "raised");
        // Its left edge is at 2.5, clear of the probe's right edge at 1.
        Place(Circle({.radius = 0.5f}), {{3, 0}}, "apart");
        // Well inside the probe, so nothing but its disabled state keeps it out of the results.
        Place(Circle({.radius = 0.5f}), {{0.5f, 0.5f}}, "disabled")->SetEnabled(false);
    }

    std::vector<std::string> Touching(const ColliderFilter& filter) {
        // Room for 16, while the fixture places eight colliders including the probe, so no result
        // is cut off.
        std::vector<engine::Collider*> out(16);
        out.resize(physics.CollidersTouching(*probe, filter, out));
        return Names(out);
    }
};

TEST_F(TouchingTest, FilterSelectsTriggersLayersAndDepth) {
    using Names = std::vector<std::string>;
    const engine::LayerMask actorOrPlatform =
        LayerBit(PhysicsLayers::ACTOR) | LayerBit(PhysicsLayers::PLATFORM);
    struct Case {
        const char* name;
        // Each criterion has a switch of its own: a mask without useLayerMask has no effect, and
        // triggers are left out unless useTriggers is set. The depth band from 4 to 6 keeps just
        // the circle at z = 5.
        ColliderFilter filter;
        Names expected;
    };
    // clang-format off
    const Case cases[] = {
        {"defaults: solid ones", {}, {"actor", "platform", "raised", "solid"}},
        {"with triggers", {.useTriggers = true}, {"actor", "platform", "raised", "solid", "trigger"}},
        {"actor layer", {.useTriggers = true, .useLayerMask = true, .layerMask = LayerBit(PhysicsLayers::ACTOR)}, {"actor"}},
        {"actor and platform", {.useLayerMask = true, .layerMask = actorOrPlatform}, {"actor", "platform"}},
        {"mask unused", {.useLayerMask = false, .layerMask = LayerBit(PhysicsLayers::ACTOR)}, {"actor", "platform", "raised", "solid"}},
        {"depth band", {.useDepth = true, .minDepth = 4, .maxDepth = 6}, {"raised"}},
        {"ground depth", {.useTriggers = true, .useDepth = true, .minDepth = -1, .maxDepth = 1}, {"actor", "platform", "solid", "trigger"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Touching(c.filter), c.expected);
    }
}

TEST_F(TouchingTest, InactiveProbeStillAnswersWhereItStands) {
    // Pooled probes are placed and queried before they are shown; an inactive one is not
    // itself in the broadphase, but its shape is.
    probe->Owner()->SetActive(false);
    // Moved after being deactivated and with no step in between, so the query has to use the
    // present placement. The probe now spans x from 2 to 4, which reaches "apart" and misses
    // "solid", whose right edge is at 1.5.
    probe->Owner()->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(Touching({}), std::vector<std::string>{"apart"});
    // The buffer's size is the limit on results, and one slot is enough here.
    std::vector<engine::Collider*> out(1);
    EXPECT_EQ(physics.CollidersTouching(*probe, {}, out), 1u);
}

// Accepts colliders on one node name and counts what it was asked.
struct PickByName final : engine::ColliderPick {
    std::string name;
    // Shows how far a search went, which its result alone cannot tell.
    int asked = 0;
    explicit PickByName(std::string n) : name(std::move(n)) {}
    bool Picks(engine::Collider& collider) override {
        ++asked;
        return collider.Owner()->Name() == name;
    }
};

TEST_F(PhysicsTest, FirstTouchingIsTheFirstPickedAmongTheBufferedResults) {
    // A pile of circles over a probe, one of them marked, and one that only the filter sees.
    engine::Collider* probe = Place(Box({.size = {1, 1}, .trigger = true}), {}, "probe");
    for (int i = 0; i < 12; ++i) {
        // Centres run from x = -0.3 to 0.25 and from y = 0 to 0.11, so all twelve circles overlap
        // the probe, which spans -0.5 to 0.5.
        const float x = 0.05f * static_cast<float>(i) - 0.3f;
        CircleAt({x, 0.01f * static_cast<float>(i)}, 0.2f, i == 7 ? "marked" : "pile");
    }
    CircleAt({5, 5}, 0.2f, "marked");  // far off: never a result
    std::vector<engine::Collider*> all(32);
    all.resize(physics.CollidersTouching(*probe, {}, all));
    ASSERT_EQ(all.size(), 12u);
    // The marked circle was created eighth, but its place in the results depends on the tree, so
    // it is looked up here. The position counts from 0, which means a buffer needs rank + 1 slots
    // to include it.
    const size_t rank = static_cast<size_t>(
        std::find_if(all.begin(), all.end(),
                     [](engine::Collider* c) { return c->Owner()->Name() == "marked"; }) -
        all.begin());
    struct Case {
        const char* name;
        size_t within;
        bool found;
    };
    const Case cases[] = {
        {"room for all", 32, true},
        {"exactly up to the marked one", rank + 1, true},
        {"buffer ends before it", rank, false},
        {"no room at all", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickByName pick("marked");
        engine::Collider* first = physics.FirstTouching(*probe, {}, c.within, pick);
        EXPECT_EQ(first, c.found ? all[rank] : nullptr);
        // The search ends at the picked collider or at the end of the buffer.
        EXPECT_EQ(pick.asked, static_cast<int>(std::min(c.within, rank + 1)));
    }
    PickByName none("nobody");
    EXPECT_EQ(physics.FirstTouching(*probe, {}, 32, none), nullptr);
    // Twelve and not thirteen: the far circle does not touch the probe, so the callback is not
    // asked about it.
    EXPECT_EQ(none.asked, 12);
}

// Notes every collider it is asked about; picks the one asked at `pickAt` (1-based), if any.
struct PickInTurn final : engine::ColliderPick {
    // 0 means pick nothing, because the collider is noted before the comparison and the count is
    // then at least 1.
    size_t pickAt = 0;
    std::vector<engine::Collider*> asked;
    // Runs inside the query, before the first answer is given, so a test can move colliders while
    // the search is under way.
    std::function<void()> onFirstAsk;
    bool Picks(engine::Collider& collider) override {
        asked.push_back(&collider);
        if (asked.size() == 1 && onFirstAsk) {
            onFirstAsk();
        }
        return asked.size() == pickAt;
    }
};

class PileTest : public PhysicsTest {
protected:
    engine::Collider* probe = Place(Box({.size = {1, 1}, .trigger = true}), {}, "probe");
    std::vector<engine::Collider*> pile;

    void SetUp() override {
        // Far more colliders than a query holds back at once, with colliders between them that
        // the broadphase reports by their margin only, and some on a layer the filter refuses.
        for (int i = 0; i < 60; ++i) {
            const float x = 0.01f * static_cast<float>(i) - 0.3f;
            // Centres go from x = -0.3 to 0.29 and from y = 0 to 0.295, so all sixty overlap the
            // probe.
            pile.push_back(CircleAt({x, 0.005f * static_cast<float>(i)}, 0.2f, "pile"));
            // The left edge is at 0.75 - 0.2 = 0.55, while the probe ends at 0.5. The gap of 0.05
            // is too wide to touch.
            CircleAt({0.75f, 0.01f * static_cast<float>(i) - 0.3f}, 0.2f, "in the margin");
            // Nine circles, for i = 0, 7 and so on up to 56. They do overlap the probe, so the
            // layer mask alone keeps them out.
            if (i % 7 == 0) {
                CircleAt({x, 0.0f}, 0.2f, "platform")->Owner()->SetLayer(PhysicsLayers::PLATFORM);
            }
        }
    }
    // Leaves out PLATFORM and, since useTriggers stays off, triggers as well.
    static ColliderFilter ActorsAndDefault() {
        return {.useLayerMask = true,
                .layerMask = LayerBit(PhysicsLayers::DEFAULT) | LayerBit(PhysicsLayers::ACTOR)};
    }
};

TEST_F(PileTest, FirstTouchingAsksInTheOrderTouchingWrites) {
    std::vector<engine::Collider*> written(64);
    written.resize(physics.CollidersTouching(*probe, ActorsAndDefault(), written));
    // All sixty names in `pile` are the same, so this proves that the count is right and that no
    // margin or platform circle slipped in.
    ASSERT_EQ(Names(written), Names(pile));
    struct Case {
        const char* name;
        size_t within;
        size_t pickAt;
        // How many colliders the callback should see: all 60 when nothing is picked, 25 when the
        // limit cuts in first, and 41 when the 41st is picked.
        size_t asked;
    };
    const Case cases[] = {
        {"nothing picked", 64, 0, 60},
        {"the buffer ends first", 25, 0, 25},
        {"picked deep in the pile", 64, 41, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickInTurn pick;
        pick.pickAt = c.pickAt;
        engine::Collider* first = physics.FirstTouching(*probe, ActorsAndDefault(), c.within, pick);
        // An assertion that stops the test, because the comparison below reads as many elements of
        // `written` as were asked and would run past its end if there were more.
        ASSERT_EQ(pick.asked.size(), c.asked);
        EXPECT_TRUE(std::equal(pick.asked.begin(), pick.asked.end(), written.begin()));
        // pickAt counts from 1, so the 41st collider asked is written[40].
        EXPECT_EQ(first, c.pickAt > 0 ? written[c.pickAt - 1] : nullptr);
    }
}

TEST_F(PileTest, PickThatMovesCollidersMeetsThemWhereTheyStandNow) {
    // The tree's order, which every query follows.
    std::vector<engine::Collider*> order(256);
    // The circle covers the whole scene. With 60 pile, 60 margin and 9 platform circles and the
    // probe there are 130 colliders at most, so 256 slots do not cut the order short.
    order.resize(physics.CollidersInCircle({}, 5.0f, engine::ALL_LAYERS, order));
    const auto named = [](engine::Collider* c, const char* name) {
        return c->Owner()->Name() == name;
    };
    // Whoever is asked first brings the colliders lying in the margin into the probe: those
    // the query had not reached yet are asked about too, where they stand now.
    std::vector<engine::Collider*> margin;
    std::vector<engine::Collider*> expected;
    for (engine::Collider* c : order) {
        if (named(c, "in the margin")) {
            margin.push_back(c);
            // The move happens when the first pile circle is asked. Margin circles earlier in the
            // order have been passed over by then and stay out, while later ones count. The order
            // margin, pile, margin, pile would give pile, margin, pile.
            if (!expected.empty()) {
                expected.push_back(c);
            }
        } else if (named(c, "pile")) {
            expected.push_back(c);
        }
    }
    PickInTurn pick;
    pick.onFirstAsk = [&] {
        for (engine::Collider* c : margin) {
            c->Owner()->SetLocalPosition({0, 0, 0});
        }
    };
    // pickAt is left at 0, so nothing is picked and the search runs through to the end.
    EXPECT_EQ(physics.FirstTouching(*probe, ActorsAndDefault(), 256, pick), nullptr);
    // Makes sure that at least one margin circle comes after the first pile circle. Otherwise the
    // lists would match without any moved collider having been met.
    EXPECT_GT(expected.size(), pile.size());
    EXPECT_EQ(pick.asked, expected);
}

TEST_F(PhysicsTest, QueriesFollowMovedNodesAtOnce) {
    engine::SceneObject* parent = Node({{0, 0}}, "parent");
    engine::SceneObject* child = Node({{1, 0}}, "child", parent);
    engine::Collider* circle =
        child->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.5f});
    // The circle is the one collider in the scene, so each query below gives either this list or
    // an empty one.
    const std::vector<engine::Collider*> found{circle};

    struct Step {
        const char* name;
        std::function<void()> change;
        // `there` is a point the circle covers after the change, and `notThere` one it must not
        // cover any more or does not reach.
        Vec2 there;
        Vec2 notThere;
    };
    // clang-format off
    const Step steps[] = {
        {"child moved", [&] { child->SetLocalPosition({5, 0, 0}); }, {5, 0}, {1, 0}},
        {"small move inside the broadphase margin", [&] { child->SetLocalPosition({5.05f, 0, 0}); }, {5.53f, 0}, {4.52f, 0}},
        {"parent moved", [&] { parent->SetLocalPosition({0, 10, 0}); }, {5.05f, 10}, {5.05f, 0}},
        {"parent turned", [&] { parent->SetLocalEulerAngles({0, 0, 90}); }, {0, 15.05f}, {5.05f, 10}},
        {"parent scaled", [&] { parent->SetLocalScale({2, 2, 1}); }, {0, 20.1f + 0.9f}, {0, 15.05f}},
        {"world position set", [&] { child->SetWorldPosition({-3, -3, 0}); }, {-3, -3}, {0, 20.1f}},
        // Keeping its local placement under the root: its world position is its local one.
        {"reparented to the root", [&] { child->SetParent(nullptr, false); }, {-6.5f, 1.5f}, {-3, -3}},
        {"radius changed", [&] { static_cast<engine::ColliderCircle*>(circle)->SetRadius(2); }, {-6.5f, 3.4f}, {-6.5f, 3.6f}},
        {"offset changed", [&] { circle->SetOffset({10, 0}); }, {3.5f, 1.5f}, {-6.5f, 1.5f}},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Changes add up from step to step, so the order of the table matters. When the child
        // leaves its parent, the parent is at (0,10), turned by 90 degrees and doubled in size.
        // The world position (-3,-3) is then (-6.5,1.5) in its space, and that becomes the new
        // world position.
        s.change();
        // A query radius of 0.01 makes this nearly a point test. After the small move the circle
        // spans x from 4.55 to 5.55, so 5.53 hits and 4.52 misses, while at the old position it
        // would have been the other way round.
        EXPECT_EQ(InCircle(s.there, 0.01f), found);
        EXPECT_TRUE(InCircle(s.notThere, 0.01f).empty());
    }
    // The same after the frame has synchronised everything.
    world.Step();
    // The last step left the circle's centre at -6.5 + 10 = 3.5, and the step must not shift it.
    EXPECT_EQ(InCircle({3.5f, 1.5f}, 0.01f), found);
}

struct GapCase {
    const char* name;
    ColliderMaker a;
    Placement at;
    ColliderMaker b;
    Placement bt;
    // Negative when the shapes overlap, and then the depth by which they do.
    float distance;
    // Unit vector pointing from `a` towards `b`, the way to push `b` out when they overlap.
    Vec2 normal;
    // pointA lies on the surface of `a` and pointB on that of `b`. The distance is (pointB -
    // pointA) along the normal: for the overlapping circles, (0,0) minus (1,0) along (1,0) gives
    // -1.
    Vec2 pointA;
    Vec2 pointB;
    // Parallel faces have no single pair of closest points.
    bool uniquePoints;
};

TEST_F(PhysicsTest, DistanceBetweenCollidersMatchesGeometry) {
    // Each component of a unit vector along the diagonal, about 0.707.
    const float r2 = std::sqrt(0.5f);
    // clang-format off
    const GapCase cases[] = {
        {"boxes side by side", Box({}), {{0, 0}}, Box({}), {{3, 0}}, 2, {1, 0}, {0.5f, 0}, {2.5f, 0}, false},
        {"circles one above the other", Circle({.radius = 0.5f}), {{0, 0}}, Circle({.radius = 1}), {{0, 4}}, 2.5f, {0, 1}, {0, 0.5f}, {0, 3}, true},
        {"circles diagonal", Circle({.radius = 0.5f}), {{0, 0}}, Circle({.radius = 0.5f}), {{2, 2}}, std::sqrt(8.0f) - 1, {r2, r2}, {0.5f * r2, 0.5f * r2}, {2 - 0.5f * r2, 2 - 0.5f * r2}, true},
        {"capsule and box", Capsule({.size = {0.5f, 2}}), {{0, 0}}, Box({}), {{2, 0.2f}}, 1.25f, {1, 0}, {0.25f, 0.2f}, {1.5f, 0.2f}, false},
        {"turned box corner to circle", Box({.size = {2, 2}}), {{0, 0}, 45}, Circle({.radius = 0.5f}), {{3, 0}}, 3 - std::sqrt(2.0f) - 0.5f, {1, 0}, {std::sqrt(2.0f), 0}, {2.5f, 0}, true},
        {"overlapping circles", Circle({.radius = 1}), {{0, 0}}, Circle({.radius = 1}), {{1, 0}}, -1, {1, 0}, {1, 0}, {0, 0}, true},
        {"overlapping boxes", Box({.size = {2, 2}}), {{0, 0}}, Box({.size = {2, 2}}), {{1.5f, 0.2f}}, -0.5f, {1, 0}, {1, 0}, {0.5f, 0}, false},
        {"box deep in box", Box({.size = {4, 4}}), {{0, 0}}, Box({}), {{0, 1.2f}}, -1.3f, {0, 1}, {0, 2}, {0, 0.7f}, false},
        {"circle centre inside box", Box({.size = {2, 2}}), {{0, 0}}, Circle({.radius = 0.25f}), {{0, -0.75f}}, -0.5f, {0, -1}, {0, -1}, {0, -0.5f}, false},
    };
    // clang-format on
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Collider* a = Place(c.a, c.at, "a");
        engine::Collider* b = Place(c.b, c.bt, "b");
        // For the deep box, the big one ends at y = 2 and the small one, centred at 1.2, begins at
        // 0.7, so the distance is 0.7 - 2 = -1.3.
        const engine::ColliderGap gap = a->DistanceTo(*b);
        EXPECT_NEAR(gap.distance, c.distance, 1e-4f);
        EXPECT_EQ(gap.Overlapping(), c.distance <= 0);
        EXPECT_NEAR(gap.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(gap.normal.y, c.normal.y, 1e-4f);
        // Compared along the normal first. Between parallel faces the points may lie anywhere
        // along the shared stretch, but their position along the normal is fixed.
        EXPECT_NEAR(gap.pointA.Dot(gap.normal), c.pointA.Dot(c.normal), 1e-4f);
        EXPECT_NEAR(gap.pointB.Dot(gap.normal), c.pointB.Dot(c.normal), 1e-4f);
        if (c.uniquePoints) {
            EXPECT_NEAR(gap.pointA.x, c.pointA.x, 1e-4f);
            EXPECT_NEAR(gap.pointA.y, c.pointA.y, 1e-4f);
            EXPECT_NEAR(gap.pointB.x, c.pointB.x, 1e-4f);
            EXPECT_NEAR(gap.pointB.y, c.pointB.y, 1e-4f);
        }
        // Swapping the two colliders must keep the distance and reverse the normal. Two opposite
        // unit vectors have a dot product of -1.
        const engine::ColliderGap back = b->DistanceTo(*a);
        EXPECT_NEAR(back.distance, gap.distance, 1e-4f);
        EXPECT_NEAR(back.normal.Dot(gap.normal), -1.0f, 1e-4f);
        // Each case places a new pair, mostly around the origin. The old pair is switched off so
        // that they do not pile up there.
        a->SetEnabled(false);
        b->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, DistanceToAPointIsZeroInsideAndMeasuredToTheSurfaceOutside) {
    // The box spans x from 0 to 2 and y from -1 to 1. The point (3,2) is nearest to the corner
    // (2,1), hence the square root of 2.
    engine::Collider* box = Place(Box({.size = {2, 2}}), {{1, 0}}, "box");
    engine::Collider* circle = Place(Circle({.radius = 0.5f}), {{-3, 0}}, "circle");
    const struct {
        const engine::Collider* shape;
        Vec2 point;
        // Zero for a point inside or on the edge. Unlike DistanceTo between colliders, this does
        // not turn negative with depth.
        float distance;
    } cases[] = {
        {box, {1, 0}, 0.0f},       {box, {2, 1}, 0.0f},  // inside and on a corner
        {box, {4, 0}, 2.0f},       {box, {1, -3.5f}, 2.5f},
        {box, {3, 2}, std::sqrt(2.0f)},  // off a corner
        {circle, {-3, 0}, 0.0f},   {circle, {-1, 0}, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.shape->DistanceToPoint(c.point), c.distance, 1e-4f)
            << c.shape->Owner()->Name() << " " << c.point.x << "," << c.point.y;
    }
}

TEST_F(PhysicsTest, WorldBoundsEncloseThePlacedShape) {
    // Half the diagonal of a 2 x 2 box, which is how far its corners reach along the axes once it
    // is turned by 45 degrees.
    const float s2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        ColliderMaker make;
        Placement placement;
        // Worked out by hand from the placed shape. The 2 x 1 box turned by 90 degrees is 1 wide
        // and 2 high around (1,1), and the rounded box reaches 0.5 + 0.2 = 0.7 each way.
        Vec2 min;
        Vec2 max;
    };
    // clang-format off
    const Case cases[] = {
        {"box turned 90", Box({.size = {2, 1}}), {{1, 1}, 90}, {0.5f, 0}, {1.5f, 2}},
        {"box turned 45", Box({.size = {2, 2}}), {{0, 0}, 45}, {-s2, -s2}, {s2, s2}},
        {"rounded box", Box({.edgeRadius = 0.2f}), {}, {-0.7f, -0.7f}, {0.7f, 0.7f}},
        {"scaled circle", Circle({}), {{3, 0}, 0, {2, 2, 1}}, {2, -1}, {4, 1}},
        {"horizontal capsule", Capsule({.size = {2, 0.5f}, .direction = CapsuleDirection::HORIZONTAL}), {}, {-1, -0.25f}, {1, 0.25f}},
        {"triangle", Polygon({{0, 0}, {2, 0}, {0, 3}}), {{1, 1}}, {1, 1}, {3, 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read right after placing, without a step. The tolerance of 1e-5 leaves no room for a
        // broadphase margin, so the bounds must fit the shape itself.
        const engine::Bounds2 b = Place(c.make, c.placement)->WorldBounds();
        EXPECT_NEAR(b.min.x, c.min.x, 1e-5f);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-5f);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-5f);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-5f);
    }
}

}  // namespace
}  // namespace physics_test
