/*
 * Tests how a pooled projectile flies, hits and goes back, in a world stepped 1/8 s at a time. A
 * launched projectile spends one frame in CONSTRUCT, then moves until a hit ends the flight or its
 * time runs out; it stays in DEATH while an impact animation plays, or goes straight to NONE
 * without one. The frame counts in the tests include that first waiting frame. A bullet of speed
 * 15 covers 1.875 a frame, which decides where the targets stand. The fixtures build on one
 * another, from straight flights to hits and thrown curves, and small probes record what handlers
 * and events deliver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProjectileFixtures.h"
#include "engine/anim/AnimationTracks.h"
#include "game/core/BezierCurve2D.h"

namespace projectile_test {
namespace {

using game::CurveProjectileBehaviour;
using game::ProjectileBehaviour;
using STATE = ProjectileBehaviour::STATE;
using PROFILE = game::ProjectilePool::PROFILE;

const std::string& FlightAnimation(const ProjectileBehaviour& proj) {
    // The function returns a reference, so the answer for an empty track needs a string that
    // outlives the call.
    static const std::string none;
    const engine::TrackPlayback* entry = proj.Skeleton()->Tracks()->Current(0);
    return entry != nullptr ? entry->AnimationName() : none;
}

// Records the contact calls a launcher's handler receives.
struct ContactProbe {
    // Holds shared ownership, so a record can still be examined after the flight that made it has
    // ended. OnContact is the only writer and takes damage records, which is what makes the
    // downcast in At valid; a bad index throws from `at`.
    std::vector<std::shared_ptr<game::ActorEventData>> calls;
    void OnContact(game::ActorDamageEventData& evt) { calls.push_back(evt.shared_from_this()); }
    game::ActorDamageEventData& At(size_t i) const {
        return static_cast<game::ActorDamageEventData&>(*calls.at(i));
    }
};

// Cancels every "AttackHit" on the projectile it listens to.
struct Canceller {
    int seen = 0;
    void OnAttackHit(game::ActorEventData& data) {
        ++seen;
        data.Cancel();
    }
};

class ProjectileFlight : public ProjectileWorld {
protected:
    // Two projectiles of each type: IdleCount starts at 2, and one launch leaves 1. The counts in
    // the tests below rest on this number.
    ProjectileFlight() { MakePool(2); }

    ProjectileBehaviour* Fire(const game::ProjectileAttribute::BuildData& d) {
        ProjectileBehaviour* proj = pool->Launch(d);
        // Reports a failed launch but carries on, so the caller still receives the null pointer.
        EXPECT_NE(proj, nullptr);
        return proj;
    }
};

TEST_F(ProjectileFlight, WaitsOneFrameThenFliesAlongXAtItsHeight) {
    ProjectileBehaviour* proj = Fire(Bullet({1, 2, 0.75f}));
    ASSERT_TRUE(pool->Ready());
    EXPECT_EQ(proj->State(), STATE::CONSTRUCT);
    EXPECT_EQ(proj->Owner()->Parent(), world.Find("/DynamicObjects"));
    EXPECT_EQ(battle->placed, 1);
    // The z of the launch position does not go into the object's position: it becomes the fly
    // height checked next, while x and y place the object on the ground.
    EXPECT_EQ(proj->Owner()->LocalPosition(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(proj->FlyHeight(), 0.75f);
    EXPECT_EQ(FlightAnimation(*proj), "sungluc_idle");
    EXPECT_EQ(proj->SkeletonMesh()->SortingOrder(), -2000);
    EXPECT_TRUE(proj->HasShadow());

    Frames(1);  // the construct frame only waits
    EXPECT_EQ(proj->State(), STATE::MOVE);
    EXPECT_FLOAT_EQ(proj->Owner()->LocalPosition().x, 1.0f);
    // 8 frames of 0.125 s at speed 15 add 15 to the starting x of 1, giving 16.
    Frames(8);  // one second of flight
    EXPECT_NEAR(proj->Owner()->LocalPosition().x, 16.0f, 1e-4f);
    EXPECT_FLOAT_EQ(proj->Owner()->LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(proj->FlyHeight(), 0.75f);
}

TEST_F(ProjectileFlight, ClimbsWithItsLaunchAngle) {
    // Launch angles are in radians while Pitch answers in degrees, so the same angle appears here
    // as about 0.1745 and below as 10.
    const float tenDegrees = 10.0f * 0.017453292f;
    ProjectileBehaviour* proj = Fire(Bullet({0, 0, 1}, tenDegrees));
    EXPECT_NEAR(proj->Pitch(), 10.0f, 1e-4f);
    // One waiting frame and eight moving ones, so exactly one second of flight. The speed is split
    // by the angle: about 2.6 goes into height and 14.77 into x.
    Frames(9);
    EXPECT_NEAR(proj->FlyHeight(), 1.0f + 15.0f * std::sin(tenDegrees), 1e-4f);  // ~2.6 a second
    EXPECT_NEAR(proj->Owner()->LocalPosition().x, 15.0f * std::cos(tenDegrees), 1e-4f);
}

TEST_F(ProjectileFlight, PitchIsBroughtIntoOneTurn) {
    struct Case {
        float given;
        float kept;
    };
    ProjectileBehaviour* proj = Fire(Bullet({0, 0, 0}));
    // One turn is added or taken away where needed: 370 becomes 10 and -30 becomes 330. Both ends
    // of the range are kept as given, so 360 is not turned into 0.
    for (const Case c : {Case{370, 10}, Case{-30, 330}, Case{360, 360}, Case{0, 0}}) {
        proj->SetPitch(c.given);
        EXPECT_FLOAT_EQ(proj->Pitch(), c.kept) << c.given;
    }
}

TEST_F(ProjectileFlight, EndsWhenItsTimeRunsOutAndReturnsAfterItsImpact) {
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0});
    d.timeLife = 0.5f;
    ProjectileBehaviour* proj = Fire(d);
    // The first frame waits, so only 3 × 0.125 = 0.375 s of the 0.5 s have been flown.
    Frames(4);
    EXPECT_EQ(proj->State(), STATE::MOVE);
    Frames(1);  // 0.5 s of flight
    EXPECT_EQ(proj->State(), STATE::DEATH);
    EXPECT_FALSE(proj->HasShadow());
    EXPECT_EQ(FlightAnimation(*proj), "sungluc_hit_001");
    // Still 1 and not 2: a projectile showing its impact is not yet free to be launched again.
    EXPECT_EQ(pool->IdleCount(0), 1u);
    Frames(2);  // the 0.25 s impact
    EXPECT_EQ(pool->IdleCount(0), 2u);
    EXPECT_FALSE(proj->Owner()->IsActiveSelf());
    EXPECT_EQ(proj->Owner()->Parent(), pool->Container(0));
    // Going back also clears the place where the flight ended, so nothing of it is left for the
    // next launch.
    EXPECT_EQ(proj->Owner()->LocalPosition(), Vec3());
}

// A blast has no impact animation; a look whose impact the skeleton lacks must not wait for a
// completion that never comes.
TEST_F(ProjectileFlight, WithoutAnImpactAnimationItReturnsAtOnce) {
    struct Case {
        const char* what;
        const char* impact;
    };
    for (const Case c : {Case{"none named", ""}, Case{"not in the skeleton", "no_such_hit"}}) {
        game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0});
        d.timeLife = 0.25f;
        ProjectileBehaviour* proj = Fire(d);
        // Called after the launch, so it replaces the impact "sungluc_hit_001" that the bullet's
        // profile had set. Two moving frames then use up the 0.25 s of life.
        proj->Build("sungluc_idle", c.impact);
        Frames(3);
        EXPECT_EQ(proj->State(), STATE::NONE) << c.what;
        EXPECT_FALSE(proj->Owner()->IsActiveSelf()) << c.what;
        EXPECT_EQ(pool->IdleCount(0), 2u) << c.what;
    }
}

TEST_F(ProjectileFlight, ShotgunBlastHasNoShadowAndReturnsOnItsFirstHit) {
    Target* zombie = MakeZombie("Zombie", {2, 0, 0});
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0.5f});
    d.profile = static_cast<int32_t>(PROFILE::SHOTGUN_1);
    ProjectileBehaviour* proj = Fire(d);
    EXPECT_FALSE(proj->HasShadow());
    EXPECT_EQ(FlightAnimation(*proj), "empty");
    // The first moving frame brings it to x = 1.875. Its box, 0.3 wide, then reaches from 1.725 to
    // 2.025 and overlaps the zombie's body, which spans 1.75 to 2.25.
    Frames(3);
    EXPECT_EQ(zombie->Damages(), std::vector<float>{10.0f});
    EXPECT_EQ(proj->State(), STATE::NONE);
    EXPECT_EQ(pool->IdleCount(0), 2u);
}

class ProjectileHits : public ProjectileFlight {};

TEST_F(ProjectileHits, NonPiercingDamagesOnlyTheFirstItTouches) {
    // The bodies span 1.25 to 1.75 and 1.35 to 1.85, and the bullet's first moving frame covers
    // 1.725 to 2.025. It touches both in the same frame, which is the case where a second hit
    // could slip through.
    Target* first = MakeZombie("First", {1.5f, 0, 0});
    Target* second = MakeZombie("Second", {1.6f, 0, 0});
    ContactProbe probe;
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0.5f});
    d.onContact.AddListener(
        game::ProjectileAttribute::ContactHandler::Bind(&probe, &ContactProbe::OnContact));
    Fire(d);
    Frames(3);
    // The sum is checked because either body may be the one reported first; the test does not
    // depend on that order.
    const size_t hits = first->taken.size() + second->taken.size();
    EXPECT_EQ(hits, 1u);
    ASSERT_EQ(probe.calls.size(), 1u);
    const game::ActorDamageEventData& evt = probe.At(0);
    EXPECT_TRUE(evt.DamageType().Include(
        {game::DamageType::FLAGS::ATTACK, game::DamageType::FLAGS::BASIC}));
    EXPECT_EQ(evt.Source(), shooter);
    EXPECT_FLOAT_EQ(evt.ArmorRatio(), 1.0f);
}

TEST_F(ProjectileHits, PiercingDamagesEachTargetOncePerFlight) {
    // With steps of 1.875 the projectile stands at x = 1.875 and then at 3.75, overlapping A's
    // body first and B's, from 3.45 to 3.95, next.
    Target* a = MakeZombie("A", {1.5f, 0, 0});
    Target* b = MakeZombie("B", {3.7f, 0, 0});
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0.5f});
    d.piercing = true;
    ProjectileBehaviour* proj = Fire(d);
    Frames(8);  // several frames inside each body
    EXPECT_EQ(a->taken.size(), 1u);
    EXPECT_EQ(b->taken.size(), 1u);
    EXPECT_EQ(proj->State(), STATE::MOVE);
    EXPECT_EQ(proj->AlreadyHit().size(), 2u);

    // The next flight of the same projectile may hit them again. It went back last, behind
    // the pool's other projectile.
    Frames(20);
    // Takes the other projectile out of the pool, so the launch below has to reuse the one that
    // has already hit both targets. Only then does the test show that its list of hits starts
    // afresh.
    ProjectileBehaviour* waitingLonger = pool->Take(0, PROFILE::BULLET_1);
    EXPECT_NE(waitingLonger, proj);
    ASSERT_EQ(pool->Launch(d), proj);
    Frames(8);
    EXPECT_EQ(a->taken.size(), 2u);
}

TEST_F(ProjectileHits, HeightIsCheckedAgainstALowTarget) {
    struct Case {
        float height;
        bool checkZ;
        bool hits;
    };
    // The limit is 0.2 and counts as inside: a shot at exactly 0.2 hits, one at 0.5 passes over.
    // With the height check off, the shot at 0.5 hits as well.
    const Case cases[] = {{0.5f, true, false}, {0.2f, true, true}, {0.5f, false, true}};
    for (const Case& c : cases) {
        Target* wall = MakeTarget("Wall", "zombie", Flag::BUILDING, {1.5f, 0, 0});
        wall->heightLimit = 0.2f;
        game::ProjectileAttribute::BuildData d = Bullet({0, 0, c.height});
        d.checkZ = c.checkZ;
        Fire(d);
        Frames(4);
        EXPECT_EQ(wall->taken.size(), c.hits ? 1u : 0u) << c.height << " " << c.checkZ;
        // The next case puts its own wall in the same place, so this one has to go. The 20 frames
        // let a bullet that missed finish its 2 s (16 frames) and its impact, so it is back in the
        // pool.
        world.Destroy(wall->Owner());
        Frames(20);
    }
}

TEST_F(ProjectileHits, ACancelledHitSendsNoDamageAndTheFlightGoesOn) {
    Target* zombie = MakeZombie("Zombie", {1.5f, 0, 0});
    ContactProbe probe;
    Canceller canceller;
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0.5f});
    d.onContact.AddListener(
        game::ProjectileAttribute::ContactHandler::Bind(&probe, &ContactProbe::OnContact));
    // Taken from the pool and launched by hand, so the canceller is attached before the flight
    // starts.
    ProjectileBehaviour* proj = pool->Take(0, PROFILE::BULLET_1);
    proj->AddEventHandler("AttackHit",
                          game::ActorBehaviour::Handler::Bind(&canceller, &Canceller::OnAttackHit));
    proj->Launch(d);
    Frames(3);
    // The number of contacts is left open, since a cancelled hit does not end the flight. What
    // must hold is that the contact handler ran as often as the event: it is called before the
    // cancellation can stop the damage.
    EXPECT_GE(canceller.seen, 1);
    EXPECT_EQ(probe.calls.size(), static_cast<size_t>(canceller.seen)) << "judged before";
    EXPECT_TRUE(zombie->taken.empty());
    EXPECT_EQ(proj->State(), STATE::MOVE);
}

// A hit in the frame the flight time runs out used to end the flight twice; a blast, with no
// impact animation, then went back to the pool twice and two launches shared it.
TEST_F(ProjectileHits, AHitInItsLastFrameEndsTheFlightOnce) {
    MakeZombie("Zombie", {3.0f, 0, 0});
    game::ProjectileAttribute::BuildData d = Bullet({0, 0, 0.5f});
    d.profile = static_cast<int32_t>(PROFILE::SHOTGUN_1);
    d.timeLife = 0.125f;  // the first moving frame reaches x = 1.875, touching the body
    // From x = 1 the single moving frame leads to 2.875, where the box reaches 3.025 and the body
    // begins at 2.75. The hit and the end of the 0.125 s therefore fall together.
    d.position = {1.0f, 0, 0.5f};
    ProjectileBehaviour* proj = Fire(d);
    // Uses up the second projectile, so the idle count of 1 below can only be the blast that came
    // back.
    ProjectileBehaviour* other = Fire(Bullet({0, 5, 0}));
    Frames(2);
    EXPECT_EQ(proj->State(), STATE::NONE);
    EXPECT_EQ(pool->IdleCount(0), 1u);
    pool->Put(proj);  // the battle controller clearing the field
    EXPECT_EQ(pool->IdleCount(0), 1u);
    // Only one projectile is idle, so the first Take must return it. Had it been put back twice,
    // the second Take would return the same one again.
    ProjectileBehaviour* next = pool->Take(0, PROFILE::BULLET_1);
    ProjectileBehaviour* after = pool->Take(0, PROFILE::BULLET_1);
    EXPECT_EQ(next, proj);
    EXPECT_NE(after, proj);
    EXPECT_NE(after, other);
}

class CurvedFlight : public ProjectileFlight {
protected:
    game::ProjectileAttribute::BuildData Throw(Vec3 from, Vec3 to, float speed) {
        game::ProjectileAttribute::BuildData d = Bullet(from);
        // Type 1 is the second entry of the pool's templates, the curve projectile; its idle
        // projectiles are counted under index 1.
        d.type = 1;
        d.profile = static_cast<int32_t>(PROFILE::GRENADE_1);
        d.targetPosition = to;
        d.speed = speed;
        // Here the angle is the direction over the ground, from x towards y, and not a climb as
        // for a bullet. The height comes from the curve instead.
        d.angle = std::atan2(to.y - from.y, to.x - from.x);
        d.targetAllowed = game::TargetCategory{};
        d.timeLife = 9.0f;  // ignored: the flight time is planned from the distance
        // Half way along, a curve with these three points is at 0.25 × 0 + 0.5 × 2 + 0.25 × 0 = 1,
        // so the arc peaks at 1 and not at the 2 of its middle point.
        d.flyCurve = game::BezierCurve2D::Create({{0, 0}, {0.5f, 2}, {1, 0}});
        d.onContact.AddListener(
            game::ProjectileAttribute::ContactHandler::Bind(&landing, &ContactProbe::OnContact));
        return d;
    }
    ContactProbe landing;
};

TEST_F(CurvedFlight, LandsAtItsTargetOnTimeAndCallsTheHandlerOnce) {
    auto* proj =
        dynamic_cast<CurveProjectileBehaviour*>(pool->Launch(Throw({0, 0, 0}, {5, 0, 0}, 10)));
    ASSERT_NE(proj, nullptr);
    // Distance 5 at speed 10 gives 0.5 s, in place of the 9 s in the launch data.
    EXPECT_FLOAT_EQ(proj->baseTimelife, 0.5f);
    EXPECT_FLOAT_EQ(proj->TimeLife(), 0.5f);
    EXPECT_EQ(FlightAnimation(*proj), "luudan_001");
    Frames(3);  // construct, then 0.25 s: half way, at the top of the arc
    EXPECT_NEAR(proj->Owner()->LocalPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(proj->FlyHeight(), 1.0f, 1e-4f);
    EXPECT_TRUE(landing.calls.empty());
    Frames(2);
    ASSERT_EQ(landing.calls.size(), 1u);
    // The landing record names no target and carries no damage: it only reports that the throw has
    // come down.
    EXPECT_EQ(landing.At(0).Target(), nullptr);
    EXPECT_EQ(landing.At(0).Damage(), 0.0f);
    EXPECT_NEAR(proj->Owner()->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(proj->State(), STATE::DEATH);
    EXPECT_EQ(FlightAnimation(*proj), "ludan_002");
    EXPECT_FLOAT_EQ(proj->Pitch(), 0.0f);
    Frames(3);
    EXPECT_EQ(landing.calls.size(), 1u);
    EXPECT_EQ(pool->IdleCount(1), 2u);
}

// The landing handler belongs to the thrower's ability: a thrower destroyed in mid-flight is
// not called back.
TEST_F(CurvedFlight, AThrowWhoseThrowerIsGoneLandsWithoutItsHandler) {
    ProjectileBehaviour* proj = pool->Launch(Throw({0, 0, 0}, {5, 0, 0}, 10));
    // The probe itself is still alive, so its silence shows that the projectile looks at the
    // thrower before calling the handler.
    world.Destroy(shooter->Owner());
    Frames(5);
    EXPECT_EQ(proj->State(), STATE::DEATH);
    EXPECT_TRUE(landing.calls.empty());
}

TEST_F(CurvedFlight, CrossesLanesTowardsItsTarget) {
    auto* proj = pool->Launch(Throw({0, 0, 0}, {3, 4, 0}, 10));
    // The direction (3, 4) is about 53.13 degrees. Its length is 5, so the flight again takes 0.5
    // s: four moving frames after the waiting one.
    EXPECT_NEAR(proj->Pitch(), std::atan2(4.0f, 3.0f) * 57.29578f, 1e-3f);
    Frames(5);
    EXPECT_NEAR(proj->Owner()->LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(proj->Owner()->LocalPosition().y, 4.0f, 1e-4f);
    EXPECT_EQ(landing.calls.size(), 1u);
    EXPECT_FLOAT_EQ(proj->Pitch(), 0.0f) << "levelled on landing";
}

TEST_F(CurvedFlight, AThrowAtItsOwnFeetLandsOnItsFirstMovingFrame) {
    struct Case {
        const char* what;
        float speed;
    };
    for (const Case c : {Case{"target at the launch point", 10.0f}, Case{"no speed", 0.0f}}) {
        // The probe belongs to the fixture, so the landing of the previous round has to be removed
        // before counting again.
        landing.calls.clear();
        game::ProjectileAttribute::BuildData d = Throw({1, 1, 0}, {1, 1, 0}, c.speed);
        // Moves the target 3 away, so this round tests a zero speed alone; with the target at the
        // launch point, the zero distance would be tested twice.
        if (c.speed == 0.0f) {
            d.targetPosition = {4, 1, 0};
        }
        ProjectileBehaviour* proj = pool->Launch(d);
        Frames(2);
        ASSERT_EQ(landing.calls.size(), 1u) << c.what;
        // Both rounds are degenerate, with a distance of 0 or a division by a speed of 0. The
        // height must still be a real number, not NaN or infinity.
        EXPECT_TRUE(std::isfinite(proj->FlyHeight())) << c.what;
        EXPECT_EQ(proj->State(), STATE::DEATH) << c.what;
        Frames(3);
    }
}

}  // namespace
}  // namespace projectile_test
