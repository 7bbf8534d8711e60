/*
 * Exercises the hit scans, path scans, checker pool and percent roll of ActorHelpers on a small
 * physics world. The fixture's SetUp builds the checker pool in its own World; a test then places
 * actors, calls Settle so that their attribute records are bound, and runs its queries. Scans
 * append to a list the caller owns, so a test that scans again clears the list in between unless
 * the appending itself is under test. Clearance queries move pooled copies of colliders instead of
 * the real ones, and the later tests take such copies directly and put them back. One test leaves
 * the fixture aside to show what a World without physics answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ActorFixtures.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/actor/ActorHelpers.h"
#include "game/core/GameConstants.h"
#include "support/LogCapture.h"

namespace {

using namespace actor_test;
using game::ActorBehaviour;
using game::ActorHelpers;
using game::TargetCategory;

// Flags are judged relative to the caster: the same set makes the hero find zombies and a zombie
// find the hero, because ENEMY compares owners. Without BUILDING here, the test that expects a
// wall builds its own set.
const TargetCategory ENEMIES{Flag::GROUND, Flag::ENEMY, Flag::ALIVE};
// Taken from the game's own constant, so the clearance tests follow the category the game uses.
// For a zombie it takes in other zombies but not the player's units.
const TargetCategory PATHING(game::GameConstants::PATHING_ALLIES_CATEGORY);

// A battlefield with physics: hand-placed actors, each with one trigger circle on "Actor".
class ActorHelpersTest : public ::testing::Test {
protected:
    // Init takes no World, so it relies on the fixture's world member already existing, which
    // holds because members are built before SetUp runs. Each test has a fresh World and therefore
    // needs its pool built again.
    void SetUp() override { ActorHelpers::Init(); }

    // The owner string decides friend or foe in the scans: equal owners are allies. The actor is
    // not ready on return, since its attribute record is bound on the next Step, so call Settle
    // before the first query.
    FixtureActor* Place(const std::string& name, const std::string& owner, Vec2 at,
                        float radius = 0.25f, Flag kind = Flag::GROUND) {
        FixtureActor* actor = MakeActor(world, {name, owner, kind, Vec3(at)});
        AddActorCircle(*actor, radius);
        // FixtureActor starts as not blocking; placed actors block by default here so that the
        // clearance tests have to switch it off on purpose.
        actor->blocks = true;
        return actor;
    }
    FixtureActor* Zombie(const std::string& name, Vec2 at) { return Place(name, "zombie", at); }
    // Has no actor on its node, so a path scan can recognise it by its layer alone, whatever
    // target category is passed.
    engine::Collider* Obstacle(Vec2 at, Vec2 size) {
        engine::SceneObject* node = world.CreateObject("obstacle");
        node->SetLocalPosition(Vec3(at));
        node->SetLayer(ActorHelpers::OBSTACLE_LAYER);
        return node->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.size = size});
    }
    // Binds every actor's attribute record.
    void Settle() { world.Step(); }

    // Keeps the order of the scan, which the sweep tests depend on. Compare through Sorted where
    // the order of the hits is not part of what is tested.
    static std::vector<std::string> Names(const ActorHelpers::ActorList& actors) {
        std::vector<std::string> names;
        for (const ActorBehaviour* a : actors) {
            names.push_back(a->Owner()->Name());
        }
        return names;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    using Names_ = std::vector<std::string>;

    // Must be declared before physics, which is constructed from it; the reverse order of
    // destruction then takes the physics down while the World still exists.
    engine::World world;
    engine::PhysicsWorld2D physics{world};
    // Scans add to this list without emptying it, so leftovers from an earlier query in the same
    // test would count as hits.
    ActorHelpers::ActorList hits;
    ActorHelpers::ColliderList blockers;
};

// The box is centred on (1, 0) and measures 4 by 2, so it spans x from -1 to 3 and y from -1 to 1.
// The hero at the origin lies inside it, while "far" starts at 5 - 0.25 = 4.75 and stays out. The
// z of 7 in the centre must make no difference.
TEST_F(ActorHelpersTest, BoxScanFiltersByCategoryAndNeverReturnsTheCaster) {
    FixtureActor* hero = Place("hero", "player-1", {0, 0});
    Zombie("z1", {1, 0});
    Zombie("z2", {1.5f, 0.5f});
    Zombie("z3", {2, -0.5f});
    Zombie("far", {5, 0});
    Settle();

    ActorHelpers::HitScanBox(hits, hero, Vec3(1, 0, 7), {4, 2}, ENEMIES);
    EXPECT_EQ(Sorted(Names(hits)), (Names_{"z1", "z2", "z3"}));

    hits.clear();
    // NONE sets no filter, yet the count stays at 3 although four actors overlap the box: the
    // caster is left out unless SELF asks for it.
    ActorHelpers::HitScanBox(hits, hero, Vec3(1, 0, 0), {4, 2}, TargetCategory::NONE);
    EXPECT_EQ(hits.size(), 3u) << "without SELF the caster is never appended";
}

// Everything but the hero lies within the circle of radius 1, so what is missing from the result
// was dropped by a filter: the alive state, CanBeHit, the layer, or the lack of an actor.
TEST_F(ActorHelpersTest, CircleScanSkipsWhatCannotBeHitOrIsNoActor) {
    FixtureActor* hero = Place("hero", "player-1", {-3, 0});
    Zombie("target", {0, 0});
    Zombie("dead", {0.3f, 0})->alive = false;
    Zombie("untouchable", {-0.3f, 0})->hittable = false;
    Zombie("other layer", {0, 0.3f})->Owner()->SetLayer(0);
    world.CreateObject("bare")->AddComponent<engine::ColliderCircle>();  // no actor above it
    // A collider on a child node belongs to the actor above it.
    FixtureActor* parent = MakeActor(world, {"parent", "zombie", Flag::GROUND, {0, -0.3f, 0}});
    // The parent has no collider of its own, so it can be found through this child alone. The
    // layer has to be set on the child because the scan looks at the node that carries the
    // collider.
    engine::SceneObject* child = world.CreateObject("hitbox", parent->Owner());
    child->SetLayer(engine::PhysicsLayers::ACTOR);
    child->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.1f});
    Settle();

    ActorHelpers::HitScanCircle(hits, hero, Vec3(0, 0, 0), 1.0f, ENEMIES);
    EXPECT_EQ(Sorted(Names(hits)), (Names_{"parent", "target"}));
}

// Results are per collider, not per actor: the circle and the box on the same node give two
// entries, and the one pushed beforehand makes three. Callers that must hit an actor once have to
// remove duplicates themselves.
TEST_F(ActorHelpersTest, ScansAppendDuplicatesAndKeepWhatTheListHeld) {
    FixtureActor* hero = Place("hero", "player-1", {-3, 0});
    FixtureActor* twice = Zombie("twice", {0, 0});
    twice->Owner()->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.size = {0.4f, 0.4f}});
    Settle();
    hits.push_back(twice);
    ActorHelpers::HitScanCircle(hits, hero, Vec3(0, 0, 0), 0.5f, ENEMIES);
    EXPECT_EQ(Names(hits), (Names_{"twice", "twice", "twice"}));
}

// Sixty zombies are packed into a patch of 0.09 by 0.05, well inside both queries, so the capacity
// is the one thing that can limit the count. The hero at x = -5 is out of reach and takes up none
// of the places.
TEST_F(ActorHelpersTest, AQueryConsidersAtMostFiftyColliders) {
    FixtureActor* hero = Place("hero", "player-1", {-5, 0});
    for (int i = 0; i < 60; ++i) {
        Zombie("z" + std::to_string(i), {0.01f * float(i % 10), 0.01f * float(i / 10)});
    }
    Settle();
    ActorHelpers::HitScanCircle(hits, hero, Vec3(0, 0, 0), 1.0f, ENEMIES);
    EXPECT_EQ(hits.size(), ActorHelpers::RESULT_CAPACITY);
    hits.clear();
    ActorHelpers::HitScanCircleRay(hits, hero, Vec3(-1, 0, 0), Vec3(1, 0, 0), 0.5f, ENEMIES);
    EXPECT_EQ(hits.size(), ActorHelpers::RESULT_CAPACITY);
}

// The shortcut that stops at the first hit must not look further than the full scan does, or the
// two would disagree in a dense crowd.
TEST_F(ActorHelpersTest, FirstColliderHitIsTheFirstOfTheFiftyConsidered) {
    // An enemy under a growing pile of zombies: the first-hit form answers what the full scan's
    // first hit is, also null once the enemy falls beyond the fiftieth collider.
    FixtureActor* caster = Zombie("caster", {0, 3});
    engine::SceneObject* arm = world.CreateObject("melee", caster->Owner());
    // The offset of -3 cancels the caster's height of 3, so the 1 by 1 box is centred on the
    // origin, over the pile and the hero, while the caster itself stands outside it.
    auto* melee = arm->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {1, 1}, .offset = {0, -3}, .trigger = true});
    Place("hero", "player-1", {0.3f, 0.3f});
    int found = 0;
    int missed = 0;
    // Grows the crowd by ten a round, up to 160. In the first round there are 11 colliders in the
    // box, so the hero must be found; later the crowd exceeds the fifty considered and the hero
    // can drop out.
    for (int pile = 0; pile < 16; ++pile) {
        for (int i = 0; i < 10; ++i) {
            Zombie("z", {0.02f * float(i) - 0.1f, 0.02f * float(pile) - 0.1f});
        }
        Settle();
        SCOPED_TRACE(pile);
        hits.clear();
        ActorHelpers::HitScanCollider(hits, caster, melee, ENEMIES);
        // The full scan serves as the reference, so the test does not depend on the order in which
        // the physics reports colliders.
        ActorBehaviour* expected = hits.empty() ? nullptr : hits.front();
        EXPECT_EQ(ActorHelpers::HitFirstScanCollider(caster, melee, ENEMIES), expected);
        (expected != nullptr ? found : missed) += 1;
    }
    // Both outcomes must have occurred, otherwise the comparison above would have covered just one
    // of the two cases.
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
}

// The sweep runs from x = 0 to 5 with radius 0.5 and so reaches 5.5. "beyond" begins at 6 - 0.25 =
// 5.75 and "aside" is 3 units off the line, so neither is touched. Zombies are created out of
// order to show that the result is ordered by distance, not by creation.
TEST_F(ActorHelpersTest, SweepReturnsActorsNearestFirst) {
    FixtureActor* hero = Place("hero", "player-1", {-1, 0});
    Zombie("at 4", {4, 0.2f});
    Zombie("at 1", {1, -0.2f});
    Place("ally at 0.5", "player-1", {0.5f, 0});
    Zombie("at 2.5", {2.5f, 0});
    Zombie("beyond", {6, 0});
    Zombie("aside", {2, 3});
    Settle();

    ActorHelpers::HitScanCircleRay(hits, hero, Vec3(0, 0, 0), Vec3(5, 0, 0), 0.5f, ENEMIES);
    EXPECT_EQ(Names(hits), (Names_{"at 1", "at 2.5", "at 4"}));
    ActorBehaviour* first =
        ActorHelpers::HitFirstScanCircleRay(hero, Vec3(0, 0, 0), Vec3(5, 0, 0), 0.5f, ENEMIES);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Name(), "at 1") << "the nearer ally is passed over";

    // Backwards, from the far end.
    hits.clear();
    // Swapping start and end reverses the order, as nearness is measured from the start of the
    // sweep.
    ActorHelpers::HitScanCircleRay(hits, hero, Vec3(5, 0, 0), Vec3(0, 0, 0), 0.5f, ENEMIES);
    EXPECT_EQ(Names(hits), (Names_{"at 4", "at 2.5", "at 1"}));
    // At y = 2 with radius 0.1 the sweep passes above the row and below "aside", whose lower edge
    // is at 3 - 0.25 = 2.75, so the first-hit form has to answer null.
    EXPECT_EQ(
        ActorHelpers::HitFirstScanCircleRay(hero, Vec3(0, 2, 0), Vec3(5, 2, 0), 0.1f, ENEMIES),
        nullptr);
}

TEST_F(ActorHelpersTest, ColliderScanUsesTheColliderWhereItStands) {
    FixtureActor* zombie = Zombie("zombie", {0, 0});
    engine::SceneObject* arm = world.CreateObject("melee", zombie->Owner());
    // Relative to the zombie the box covers x from -1.25 to -0.25, which takes in the hero, the
    // wall and the friend. The friend shares the zombie's owner and is dropped by ENEMY.
    auto* melee = arm->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {1, 0.4f}, .offset = {-0.75f, 0}, .trigger = true});
    zombie->UseContact(melee);
    Place("hero", "player-1", {-1, 0});
    Place("wall", "player-1", {-1, 0.1f}, 0.25f, Flag::BUILDING);
    Place("behind", "player-1", {1, 0});
    Zombie("friend", {-0.8f, 0});
    Settle();

    const TargetCategory zombieAttack{Flag::GROUND, Flag::BUILDING, Flag::ENEMY, Flag::ALIVE};
    ActorHelpers::HitScanCollider(hits, zombie, zombie->ContactCollider(), zombieAttack);
    EXPECT_EQ(Sorted(Names(hits)), (Names_{"hero", "wall"}));
    ActorBehaviour* first = ActorHelpers::HitFirstScanCollider(zombie, melee, zombieAttack);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, hits.front()) << "the first in result order";

    // Half a turn about z carries the offset from -0.75 to 0.75, so the box now covers x from 0.25
    // to 1.25. The scan follows without a Step in between, because it uses the node's current
    // transform.
    zombie->Owner()->SetLocalEulerAngles({0, 0, 180});  // now it swings the other way
    hits.clear();
    ActorHelpers::HitScanCollider(hits, zombie, melee, zombieAttack);
    EXPECT_EQ(Names(hits), (Names_{"behind"}));
    EXPECT_EQ(ActorHelpers::HitFirstScanCollider(zombie, melee, ENEMIES)->Owner()->Name(),
              "behind");
}

// The line runs from the zombie at x = 5 to the wall at x = 0. The passer-by and the hero both
// stand on it from the start, so the first check already proves that a non-blocking ally and an
// enemy do not count.
TEST_F(ActorHelpersTest, ClearLineIsBlockedByObstaclesAndBlockingActorsOnly) {
    FixtureActor* zombie = Zombie("zombie", {5, 0});
    FixtureActor* wall = Place("wall", "player-1", {0, 0}, 0.5f, Flag::BUILDING);
    Zombie("passer-by", {2.5f, 0})->blocks = false;
    Place("hero in between", "player-1", {3.5f, 0});  // an enemy, not in PATHING
    Settle();

    EXPECT_TRUE(ActorHelpers::CheckClearActor(zombie, wall, 0.3f, PATHING));

    // Standing 0.1 off the line with radius 0.25, it is well within the sweep radius of 0.3. The
    // Settle that follows is needed to bind its attribute record before the category can be
    // tested.
    FixtureActor* blocker = Zombie("blocker", {2, 0.1f});
    Settle();
    EXPECT_FALSE(ActorHelpers::CheckClearActor(zombie, wall, 0.3f, PATHING));
    // No Settle is needed after this, as IsAlive is asked during the query.
    blocker->alive = false;
    EXPECT_TRUE(ActorHelpers::CheckClearActor(zombie, wall, 0.3f, PATHING))
        << "dead bodies do not block";
    EXPECT_FALSE(ActorHelpers::CheckClearActor(zombie, wall, 0.3f, {Flag::SELF}))
        << "with SELF the caster blocks itself";

    Obstacle({1.5f, 0}, {0.2f, 0.2f});
    // NONE leaves out the actors but not the obstacles, so the box just placed still blocks the
    // line.
    EXPECT_FALSE(ActorHelpers::CheckClearActor(zombie, wall, 0.3f, TargetCategory::NONE));
    // A missing target counts as not clear, so callers need no separate null check before asking.
    EXPECT_FALSE(ActorHelpers::CheckClearActor(zombie, nullptr, 0.3f, PATHING));
}

TEST_F(ActorHelpersTest, PathScanReportsObstaclesAndBlockingAllies) {
    FixtureActor* zombie = Zombie("zombie", {0, 0});
    // The body is 2 wide and 0.2 high. Lying flat it reaches 0.1 above its centre; turned by 90
    // degrees it reaches 1.0, which is what brings it into the rock whose lower edge is at 0.8 -
    // 0.1 = 0.7.
    zombie->UseBody(zombie->Owner()->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {2, 0.2f}}));
    engine::Collider* rock = Obstacle({5, 0.8f}, {0.2f, 0.2f});
    Zombie("ally", {-5, 0});
    Zombie("idle ally", {-5, 5})->blocks = false;
    Place("hero", "player-1", {-5, -5});
    Settle();

    // Asks what the body would touch at another place and angle while the zombie itself stays at
    // the origin. The list is emptied first and left filled afterwards, so a check may also look
    // at the blockers of the latest scan.
    auto scan = [&](Vec3 at, float rotation, TargetCategory targets) {
        blockers.clear();
        ActorHelpers::PathScanCollider(blockers, zombie, zombie->BodyCollider(), at, rotation,
                                       targets);
        std::vector<std::string> names;
        for (const engine::Collider* c : blockers) {
            names.push_back(c->Owner()->Name());
        }
        return names;
    };
    EXPECT_EQ(scan({5, 0, 0}, 0, PATHING), Names_{}) << "the box lies flat below the rock";
    EXPECT_EQ(scan({5, 0, 0}, 90, TargetCategory::NONE), Names_{"obstacle"}) << "turned up into it";
    EXPECT_EQ(blockers.front(), rock);
    EXPECT_EQ(scan({-5, 0, 0}, 0, PATHING), Names_{"ally"});
    EXPECT_EQ(scan({-5, 0, 0}, 0, TargetCategory::NONE), Names_{}) << "NONE reports obstacles only";
    EXPECT_EQ(scan({-5, 5, 0}, 0, PATHING), Names_{}) << "an ally that does not block";
    EXPECT_EQ(scan({-5, -5, 0}, 0, PATHING), Names_{}) << "an enemy is no ally";
    EXPECT_EQ(scan({0, 0, 0}, 0, PATHING), Names_{}) << "the caster's own collider";

    zombie->Owner()->SetLocalScale({1, 9, 1});  // 1.8 high: reaches the rock at 0.7
    EXPECT_EQ(scan({5, 0, 0}, 0, PATHING), Names_{"obstacle"})
        << "the checker takes the node's scale";
}

// A collider kind the checker pool has no copies of.
class OddCollider final : public engine::Collider {
public:
    OddCollider() : Collider({}, false, true) {}

protected:
    // A small circle at the node's origin is enough, since this collider is just handed to
    // TakeChecker, which must refuse it.
    void BuildWorldShape(const engine::Affine2& placement,
                         engine::ConvexShape2D& shape) const override {
        shape = engine::ConvexShape2D::Circle(placement.origin, 0.1f);
    }
};

// SetUp has already called Init, so the pool is expected to be complete before a checker is asked
// for.
TEST_F(ActorHelpersTest, InitBuildsFiveInactiveTriggerCheckersOfEachKind) {
    engine::SceneObject* container = world.PersistentScene()->FindRoot("ClearanceCheckerContainer");
    ASSERT_NE(container, nullptr) << "kept across scene loads";
    ASSERT_EQ(container->ChildCount(), 20u);
    const char* kinds[] = {"Circle", "Box", "Capsule", "Polygon"};
    for (size_t i = 0; i < 20; ++i) {
        engine::SceneObject* checker = container->Child(i);
        // Kinds alternate along the children and the number goes up after each group of four:
        // child 0 is Circle1, child 5 is Box2 (5 % 4 = 1, 5 / 4 + 1 = 2) and child 19 is Polygon5.
        EXPECT_EQ(checker->Name(),
                  std::string("ClearanceChecker") + kinds[i % 4] + std::to_string(i / 4 + 1));
        EXPECT_FALSE(checker->IsActiveSelf());
        ASSERT_EQ(checker->ComponentCount(), 1u);
        EXPECT_TRUE(static_cast<engine::Collider*>(checker->ComponentAt(0))->IsTrigger());
    }
    ActorHelpers::Init();
    EXPECT_EQ(container->ChildCount(), 20u) << "a repeated call keeps the pool";
}

// Returned checkers join the back of the queue for their kind. Seven rounds over five circles
// therefore hand out 1 to 5 and then 1 and 2 again.
TEST_F(ActorHelpersTest, CheckersRotateFirstInFirstOut) {
    engine::SceneObject* node = world.CreateObject("shape");
    auto* circle = node->AddComponent<engine::ColliderCircle>(
        engine::ColliderCircleDef{.radius = 0.7f, .offset = {0.1f, 0.2f}});
    std::vector<std::string> handedOut;
    for (int i = 0; i < 7; ++i) {
        engine::Collider* checker = ActorHelpers::TakeChecker(circle, Vec3(), Vec3(1, 1, 1), 0);
        ASSERT_NE(checker, nullptr);
        handedOut.push_back(checker->Owner()->Name());
        ActorHelpers::PutChecker(checker);
    }
    EXPECT_EQ(handedOut, (Names_{"ClearanceCheckerCircle1", "ClearanceCheckerCircle2",
                                 "ClearanceCheckerCircle3", "ClearanceCheckerCircle4",
                                 "ClearanceCheckerCircle5", "ClearanceCheckerCircle1",
                                 "ClearanceCheckerCircle2"}));

    // Both are held at once here, unlike in the loop above, so the second call cannot get the
    // first checker back.
    engine::Collider* first = ActorHelpers::TakeChecker(circle, Vec3(), Vec3(1, 1, 1), 0);
    engine::Collider* second = ActorHelpers::TakeChecker(circle, Vec3(), Vec3(1, 1, 1), 0);
    EXPECT_NE(first, second) << "a taken checker leaves the pool";
    ActorHelpers::PutChecker(first);
    ActorHelpers::PutChecker(second);

    auto* odd = world.CreateObject("odd")->AddComponent<OddCollider>();
    // Unsupported kinds and null both give null, so a caller has to test the result before using
    // it.
    EXPECT_EQ(ActorHelpers::TakeChecker(odd, Vec3(), Vec3(1, 1, 1), 0), nullptr);
    EXPECT_EQ(ActorHelpers::TakeChecker(nullptr, Vec3(), Vec3(1, 1, 1), 0), nullptr);
}

TEST_F(ActorHelpersTest, CheckersCopyTheShapeAndTakeThePlacement) {
    engine::SceneObject* node = world.CreateObject("shapes");
    auto* box = node->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {1, 2}, .offset = {0.5f, 0}, .edgeRadius = 0.1f});
    auto* capsule = node->AddComponent<engine::ColliderCapsule>(engine::ColliderCapsuleDef{
        .size = {2, 0.5f}, .offset = {0, 1}, .direction = engine::CapsuleDirection::HORIZONTAL});
    const Vec2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    auto* polygon = node->AddComponent<engine::ColliderPolygon>(
        engine::ColliderPolygonDef{.points = triangle, .offset = {0, -1}});

    // The cast relies on the pool handing back the same kind of collider as the one passed in.
    // Size and offset are copied unscaled; the scale goes on the checker's node instead.
    auto* boxCopy = static_cast<engine::ColliderBox*>(
        ActorHelpers::TakeChecker(box, Vec3(3, 4, 9), Vec3(2, 2, 1), 90));
    EXPECT_EQ(boxCopy->Size(), Vec2(1, 2));
    EXPECT_EQ(boxCopy->Offset(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(boxCopy->EdgeRadius(), 0.1f);
    EXPECT_EQ(boxCopy->Owner()->WorldPosition(), Vec3(3, 4, 9));
    EXPECT_FLOAT_EQ(boxCopy->Owner()->LocalEulerAngles().z, 90);
    EXPECT_EQ(boxCopy->Owner()->LocalScale(), Vec3(2, 2, 1));
    const engine::Bounds2 bounds = boxCopy->WorldBounds();
    // Before the turn the box is (1 + 2 * 0.1) * 2 = 2.4 wide and (2 + 2 * 0.1) * 2 = 4.4 high.
    // The 90 degrees swap the two, and the edge radius is scaled along with the size.
    EXPECT_NEAR(bounds.Size().x, 4.4f, 1e-4f) << "2 high, scaled by 2, turned, plus the rounding";
    EXPECT_NEAR(bounds.Size().y, 2.4f, 1e-4f);
    ActorHelpers::PutChecker(boxCopy);
    EXPECT_FALSE(boxCopy->Owner()->IsActiveSelf());

    auto* capsuleCopy = static_cast<engine::ColliderCapsule*>(
        ActorHelpers::TakeChecker(capsule, Vec3(), Vec3(1, 1, 1), 0));
    EXPECT_EQ(capsuleCopy->Size(), Vec2(2, 0.5f));
    EXPECT_EQ(capsuleCopy->Offset(), Vec2(0, 1));
    EXPECT_EQ(capsuleCopy->Direction(), engine::CapsuleDirection::HORIZONTAL);
    ActorHelpers::PutChecker(capsuleCopy);

    auto* polygonCopy = static_cast<engine::ColliderPolygon*>(
        ActorHelpers::TakeChecker(polygon, Vec3(), Vec3(1, 1, 1), 0));
    // Has to stop the test on a mismatch, because the comparison below reads three points from the
    // copy.
    ASSERT_EQ(polygonCopy->Points().size(), 3u);
    EXPECT_TRUE(std::equal(triangle, triangle + 3, polygonCopy->Points().begin()));
    EXPECT_EQ(polygonCopy->Offset(), Vec2(0, -1));
    ActorHelpers::PutChecker(polygonCopy);
}

TEST_F(ActorHelpersTest, EachWorldHasItsOwnCheckers) {
    // Stays checked out while the second World is used, so a pool shared between Worlds would hand
    // out number 2 there instead of number 1.
    engine::Collider* ours = ActorHelpers::TakeChecker(
        world.CreateObject("shape")->AddComponent<engine::ColliderCircle>(), Vec3(), Vec3(1, 1, 1),
        0);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->OwnerWorld(), &world);
    {
        engine::World other;
        engine::PhysicsWorld2D otherPhysics(other);
        auto* circle = other.CreateObject("shape")->AddComponent<engine::ColliderCircle>();
        engine::Collider* theirs = ActorHelpers::TakeChecker(circle, Vec3(), Vec3(1, 1, 1), 0);
        ASSERT_NE(theirs, nullptr) << "made on first use in the collider's World";
        EXPECT_EQ(theirs->OwnerWorld(), &other);
        EXPECT_EQ(theirs->Owner()->Name(), "ClearanceCheckerCircle1")
            << "a pool of its own, untouched by the checker out in the first World";
        // Goes back before the block ends, while the World that owns it still exists.
        ActorHelpers::PutChecker(theirs);
    }
    ActorHelpers::PutChecker(ours);
    auto* circle = world.CreateObject("again")->AddComponent<engine::ColliderCircle>();
    engine::Collider* next = ActorHelpers::TakeChecker(circle, Vec3(), Vec3(1, 1, 1), 0);
    ASSERT_NE(next, nullptr);
    // Number 1 has just been returned to the back of the first World's queue, so number 2 is next;
    // the use of the other World did not move this queue on.
    EXPECT_EQ(next->Owner()->Name(), "ClearanceCheckerCircle2");
    ActorHelpers::PutChecker(next);
}

TEST_F(ActorHelpersTest, PercentRollCoversZeroToNinetyNine) {
    // Both start values lie outside the range of the roll, so the first roll replaces them. With
    // 5000 even rolls, missing a given number has a chance of 0.99 to the power of 5000, which is
    // practically zero.
    int lowest = 1000;
    int highest = -1;
    for (int i = 0; i < 5000; ++i) {
        const int roll = ActorHelpers::NextRandomNumber();
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 99);
}

// Does not use the fixture, since that brings a PhysicsWorld2D with it. The capture starts right
// before the scan, so the expected list also proves that the query logs its error exactly once.
TEST(ActorHelpersWithoutPhysicsTest, QueriesFindNothingAndSaySo) {
    engine::World world;
    FixtureActor* hero = MakeActor(world, {"hero", "player-1", Flag::GROUND, {}});
    world.Step();
    ActorHelpers::ActorList hits;
    testing_support::LogCapture capture;
    ActorHelpers::HitScanCircle(hits, hero, Vec3(), 1.0f, TargetCategory::NONE);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{
                  "A hit query needs the 2D physics of the World, but there is none."}));
}

}  // namespace

// The two actors share one spot and have no colliders of their own, so the name that comes back
// depends purely on whose child the hitbox is. An answer remembered from an earlier scan must give
// way when the hierarchy changes.
TEST_F(ActorHelpersTest, ACollidersActorFollowsTheHierarchyAcrossScans) {
    FixtureActor* hero = Place("hero", "player-1", {-3, 0});
    FixtureActor* first = MakeActor(world, {"first", "zombie", Flag::GROUND, {0, 0, 0}});
    FixtureActor* second = MakeActor(world, {"second", "zombie", Flag::GROUND, {0, 0, 0}});
    engine::SceneObject* hitbox = world.CreateObject("hitbox", first->Owner());
    hitbox->SetLayer(engine::PhysicsLayers::ACTOR);
    hitbox->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.1f});
    Settle();
    auto scan = [&] {
        hits.clear();
        ActorHelpers::HitScanCircle(hits, hero, Vec3(0, 0, 0), 0.5f, ENEMIES);
        return Names(hits);
    };
    EXPECT_EQ(scan(), (Names_{"first"}));
    EXPECT_EQ(scan(), (Names_{"first"})) << "the second scan answers from what the first found";
    // Moves the same collider to another actor, so a remembered link to "first" would now be
    // wrong.
    hitbox->SetParent(second->Owner());
    EXPECT_EQ(scan(), (Names_{"second"}));
    world.Destroy(second);
    world.Step();
    // A new collider made after the destruction has to be resolved to its own parent, with nothing
    // carried over from the old one. It needs no further Step, since the record of "first" was
    // bound by the earlier Settle.
    hitbox = world.CreateObject("hitbox", first->Owner());
    hitbox->SetLayer(engine::PhysicsLayers::ACTOR);
    hitbox->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.1f});
    EXPECT_EQ(scan(), (Names_{"first"}));
}
