/*
 * Drives one unit through its main state, its alternate state and the two animation tracks, and
 * checks what changes at once and what needs a frame. The fixture makes a World with a fixed time
 * step and steps it once, so each test starts with a constructed unit. Calls such as Idle,
 * MoveToward, Attack and Die switch states immediately, while movement, animation cues and the
 * "Death" event advance only when the World steps. Buffs and damage events act on the same states,
 * which is why many tests check states, counters and animations together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UnitFixtures.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorAIBehaviour.h"
#include "support/LogCapture.h"

namespace {

using namespace unit_test;
using engine::Vec3;
using game::ActorEventData;
using testing::ElementsAre;

class UnitBehaviourTest : public testing::Test {
protected:
    // The fixed step is set before anything runs, so positions and track times are exact multiples
    // of FRAME and do not depend on the real clock. The single Step constructs the unit, which
    // leaves one "construct" entry in its updates.
    void SetUp() override {
        world.Time().SetFixedStep(FRAME);
        unit = MakeUnit(world);
        world.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    // Empties the hit points directly, without the damage intake. The unit then counts as dead,
    // but its states, its animation and the "Death" event are left alone, so a test can look at a
    // dead unit that is still in IDLE or MOVE.
    void Kill() { unit->Attribute()->hitPoint = 0.0f; }
    // Reads the current entry without a null check, so an animation must be on the main track when
    // this is called.
    double MainTrackTime() const { return unit->TracksForTest()->Current(STATE_MAIN)->TrackTime(); }

    static constexpr int STATE_MAIN = game::UnitBehaviour::SKELETON_MAIN;
    engine::World world;
    FixtureUnit* unit = nullptr;
};

// --- Set-up ---------------------------------------------------------------------------------

TEST_F(UnitBehaviourTest, ConstructFindsTheTemplatePartsAndEntersConstruct) {
    engine::SceneObject* root = unit->Owner();
    // Nothing has asked for a state yet: both states still hold CONSTRUCT and the main track is
    // empty, which MainAnimation reports as "-".
    EXPECT_EQ(unit->State(), STATE::CONSTRUCT);
    EXPECT_EQ(unit->AltState(), STATE::CONSTRUCT);
    EXPECT_EQ(unit->MainAnimation(), "-");
    EXPECT_THAT(unit->updates, ElementsAre("construct"));
    EXPECT_EQ(unit->BodyCollider(),
              root->Find("Skeleton/BoxBody")->FindComponent<engine::Collider>());
    EXPECT_EQ(unit->ContactCollider(), root->Find("BoxContact")->FindComponent<engine::Collider>());
    ASSERT_NE(unit->BuffNode(), nullptr);
    EXPECT_EQ(unit->BuffNode()->Parent(), root);
    EXPECT_EQ(unit->BuffNode()->Name(), "Buffs");

    // The depth reaches the skeleton's mesh, and the shadow sorts just behind it.
    root->SetLocalPosition({0.0f, -0.5f, 0.0f});
    Frames(1);
    // With y at -0.5 the expected depth is 500. The skeleton's mesh takes that number and the
    // shadow gets 499, so it is drawn behind its own unit.
    EXPECT_EQ(unit->Depth(), 500);
    EXPECT_EQ(root->Find("Skeleton")->FindComponent<engine::MeshDrawable>()->SortingOrder(), 500);
    EXPECT_EQ(root->Find("Shadow")->FindComponent<engine::SpriteDrawable>()->SortingOrder(), 499);
}

TEST_F(UnitBehaviourTest, AUnitWithoutSkeletonSaysSoAndStillRunsItsStates) {
    // The capture has to exist before the unit is made, or the error from its construction would
    // be missed. ElementsAre also demands that it is the only error, so later frames must not
    // repeat it.
    testing_support::LogCapture log;
    auto* bare = MakeUnit(world, {.name = "bare", .withParts = false});
    Frames(1);
    EXPECT_THAT(log.Errors(), ElementsAre("Unit has no child named Skeleton"));
    bare->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(bare->State(), STATE::MOVE);
    // One frame at a speed of 2 units per second. The root object moves, so a missing skeleton
    // does not hold the unit back.
    EXPECT_FLOAT_EQ(bare->Owner()->LocalPosition().x, 2.0f * FRAME);
    // Without a skeleton node to read from, the getters fall back to neutral values: height 0 and
    // scale 1.
    EXPECT_EQ(bare->FlyHeight(), 0.0f);
    EXPECT_EQ(bare->BodyScale(), 1.0f);
    bare->Die();
    EXPECT_EQ(bare->State(), STATE::DEATH);
}

TEST_F(UnitBehaviourTest, BodyValuesLiveOnTheSkeletonNodeAndTheRecord) {
    engine::SceneObject* skeleton = unit->Owner()->Find("Skeleton");
    unit->SetFlyHeight(1.5f);
    unit->SetBodyScale(0.8f);
    // Height and scale are stored on the skeleton node and not on the unit's root, so lifting the
    // body leaves the unit's place on the field unchanged.
    EXPECT_EQ(skeleton->LocalPosition(), (Vec3{0.0f, 1.5f, 0.0f}));
    EXPECT_EQ(skeleton->LocalScale(), (Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(unit->FlyHeight(), 1.5f);
    EXPECT_EQ(unit->BodyScale(), 0.8f);

    game::UnitAttribute* record = unit->Attribute();
    // The maximum starts at 100, so 50 hit points are one half. Level 3 adds two steps of 10,
    // which gives 120, and the same 50 points become about 0.417.
    record->dataHitpoint.bonusLevel = 10.0f;
    record->hitPoint = 50.0f;
    EXPECT_FLOAT_EQ(unit->HealthPercent(), 0.5f);
    unit->SetLevel(3);  // the maximum rises to 120, the hit points stay
    EXPECT_EQ(unit->Level(), 3);
    EXPECT_EQ(record->hitPoint, 50.0f);
    EXPECT_FLOAT_EQ(unit->HealthPercent(), 50.0f / 120.0f);
    // A maximum of zero must give 0 and not the result of a division by zero.
    record->dataHitpoint.maxValue = 0.0f;
    EXPECT_EQ(unit->HealthPercent(), 0.0f);
}

// --- Main state -----------------------------------------------------------------------------

struct MainStateCase {
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores
    // and must be unique within the table.
    const char* name;
    STATE from;
    bool alive;
    STATE to;
    // Differs from the requested state when the unit refuses the change, as a dead unit does for
    // MOVE and IDLE.
    STATE expected;
    const char* animation;  // current entry of the main track afterwards
    bool loops;
};

class UnitMainState : public UnitBehaviourTest,
                      public testing::WithParamInterface<MainStateCase> {};

TEST_P(UnitMainState, EntersTheStateAndPlaysItsAnimation) {
    const MainStateCase& c = GetParam();
    // The starting state is entered while the unit is still alive, and only then are the hit
    // points removed. The other way round, a dead unit would refuse IDLE or MOVE as its starting
    // state.
    unit->ResetState().SetState(c.from);
    if (!c.alive) {
        Kill();
    }
    unit->SetState(c.to);
    EXPECT_EQ(unit->State(), c.expected);
    EXPECT_EQ(unit->MainAnimation(), c.animation);
    if (const engine::TrackPlayback* entry = unit->TracksForTest()->Current(STATE_MAIN)) {
        EXPECT_EQ(entry->Loops(), c.loops);
    }
    // SetState changes the main state alone, even for DEATH. Die is the call that moves both
    // states.
    EXPECT_EQ(unit->AltState(), STATE::CONSTRUCT);
}

// States without an animation of their own, ABILITY and NONE, leave the previous one running. A
// refused change does the same: in DeadCannotMove the unit stays in IDLE and keeps looping "idle".
// Dead units still accept DEATH and REMOVE.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitMainState,
    testing::Values(
        MainStateCase{"IdleToMove", STATE::IDLE, true, STATE::MOVE, STATE::MOVE, "run", true},
        MainStateCase{"MoveToIdle", STATE::MOVE, true, STATE::IDLE, STATE::IDLE, "idle", true},
        MainStateCase{"IdleToDeath", STATE::IDLE, true, STATE::DEATH, STATE::DEATH, "death", false},
        MainStateCase{"AbilityPlaysNothing", STATE::IDLE, true, STATE::ABILITY, STATE::ABILITY,
                      "idle", true},
        MainStateCase{"NonePlaysNothing", STATE::MOVE, true, STATE::NONE, STATE::NONE, "run", true},
        MainStateCase{"DeadCannotMove", STATE::IDLE, false, STATE::MOVE, STATE::IDLE, "idle", true},
        MainStateCase{"DeadCannotIdle", STATE::MOVE, false, STATE::IDLE, STATE::MOVE, "run", true},
        MainStateCase{"DeadCanDie", STATE::IDLE, false, STATE::DEATH, STATE::DEATH, "death", false},
        MainStateCase{"DeadCanBeRemoved", STATE::DEATH, false, STATE::REMOVE, STATE::REMOVE,
                      "death", false}),
    [](const testing::TestParamInfo<MainStateCase>& p) { return p.param.name; });

TEST_F(UnitBehaviourTest, TheSameStateIsRefusedUnlessTheStateWasReset) {
    unit->Idle();
    Frames(3);
    // Refused because the unit is already idle, so the track keeps the three frames it has played
    // instead of starting again at zero.
    unit->Idle();
    EXPECT_DOUBLE_EQ(MainTrackTime(), 3 * FRAME);  // still the same idle run
    // ResetState makes the unit forget its current state, so the same request counts as a change
    // and restarts the animation. After one more frame the track stands at one FRAME, not four.
    unit->ResetState().Idle();
    Frames(1);
    EXPECT_DOUBLE_EQ(MainTrackTime(), FRAME);  // started over
    EXPECT_EQ(unit->MainAnimation(), "idle");
}

TEST_F(UnitBehaviourTest, EachFrameRunsTheMainAndTheAlternateUpdate) {
    struct Case {
        STATE main;
        STATE alt;
        std::vector<std::string> updates;
    };
    // Equal states give one update, not two. ATTACK is updated from the alternate state: as the
    // main state with NONE beside it, it runs nothing.
    const std::vector<Case> cases = {
        {STATE::IDLE, STATE::IDLE, {"idle"}},
        {STATE::MOVE, STATE::ATTACK, {"move", "attack"}},
        {STATE::ABILITY, STATE::ABILITY, {"ability"}},
        {STATE::ATTACK, STATE::NONE, {}},
        {STATE::NONE, STATE::ATTACK, {"attack"}},
        {STATE::DEATH, STATE::DEATH, {"death"}},
        {STATE::REMOVE, STATE::NONE, {"remove"}},
    };
    for (const Case& c : cases) {
        // Both resets are needed so that no row is refused because of the states the previous row
        // left behind.
        unit->ResetState().SetState(c.main);
        unit->ResetAltState().SetAltState(c.alt);
        unit->updates.clear();
        Frames(1);
        EXPECT_EQ(unit->updates, c.updates) << static_cast<int>(c.main);
    }
}

// --- Movement -------------------------------------------------------------------------------

TEST_F(UnitBehaviourTest, MoveTowardScalesTheDirectionBySpeedFactorAndCrowd) {
    struct Case {
        Vec3 direction;
        float factor;
        bool crowd;
        Vec3 velocity;
    };
    // The velocity is direction x speed x factor, and x 0.3 in a crowd. With speed 2, the second
    // row gives -1 x 2 x 0.5 = -1, and the third gives 1 x 2 x 1 x 0.3 = 0.6.
    const std::vector<Case> cases = {
        {{1.0f, 0.0f, 0.0f}, 1.0f, false, {2.0f, 0.0f, 0.0f}},
        {{0.0f, -1.0f, 0.0f}, 0.5f, false, {0.0f, -1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, 1.0f, true, {0.6f, 0.0f, 0.0f}},
        // Not normalized: a longer direction moves faster.
        {{2.0f, 0.0f, 0.0f}, 1.0f, false, {4.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Stopping first means that changing the crowd flag meets a standing unit, and that
        // MoveToward has to enter MOVE again in each row.
        unit->MoveStop();
        unit->SetIsInCrowd(c.crowd);
        unit->SetTotalMovespeedFactor(c.factor);
        unit->MoveToward(c.direction);
        EXPECT_NEAR(unit->MoveVelocity().x, c.velocity.x, 1e-6f);
        EXPECT_NEAR(unit->MoveVelocity().y, c.velocity.y, 1e-6f);
        EXPECT_EQ(unit->State(), STATE::MOVE);
    }
}

TEST_F(UnitBehaviourTest, MovingUnitAdvancesByItsVelocityEachFrameAndStops) {
    // This overload takes an angle in radians, and a quarter turn points along +y. The cosine of a
    // rounded pi / 2 is not exactly zero, so x is compared with a tolerance.
    unit->MoveToward(static_cast<float>(M_PI / 2));  // up the lane
    Frames(4);
    EXPECT_NEAR(unit->Owner()->LocalPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(unit->Owner()->LocalPosition().y, 2.0f * 4 * FRAME, 1e-6f);
    EXPECT_EQ(unit->MainAnimation(), "run");

    unit->MoveStop();
    // Taken right after MoveStop, before any frame runs. The two frames that follow must not add a
    // last step of movement.
    const Vec3 stopped = unit->Owner()->LocalPosition();
    Frames(2);
    EXPECT_EQ(unit->Owner()->LocalPosition(), stopped);
    EXPECT_EQ(unit->MoveVelocity(), Vec3{});
    EXPECT_EQ(unit->State(), STATE::IDLE);
    EXPECT_EQ(unit->MainAnimation(), "idle");
}

TEST_F(UnitBehaviourTest, TheCrowdSlowsAMovingUnitAtOnceAndLeavesAStandingOneAlone) {
    unit->SetIsInCrowd(true);
    EXPECT_EQ(unit->MoveVelocity(), Vec3{});

    unit->SetIsInCrowd(false);
    unit->MoveToward(Vec3{0.0f, 1.0f, 0.0f});
    // The unit is already moving, so the flag itself has to rescale the velocity, without a new
    // MoveToward: 2.0 x 0.3 = 0.6, in the same direction.
    unit->SetIsInCrowd(true);
    EXPECT_NEAR(unit->MoveVelocity().Length(), 0.6f, 1e-6f);
    EXPECT_NEAR(unit->MoveVelocity().y, 0.6f, 1e-6f);
    unit->SetIsInCrowd(true);  // no change, no second slow-down
    // A repeated slow-down would show up here as 0.6 x 0.3 = 0.18.
    EXPECT_NEAR(unit->MoveVelocity().Length(), 0.6f, 1e-6f);
    unit->SetIsInCrowd(false);
    // Leaving the crowd brings back the full speed of 2.0 at once, again without a new MoveToward.
    EXPECT_NEAR(unit->MoveVelocity().Length(), 2.0f, 1e-6f);
}

TEST_F(UnitBehaviourTest, TimeScaleZeroFreezesMovementAndAnimation) {
    unit->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    Frames(2);
    const Vec3 before = unit->Owner()->LocalPosition();
    const double animTime = MainTrackTime();
    // Frames still run at scale zero, but each one advances by no time. Nothing is added to
    // position or track time, so exact comparison is right here.
    world.Time().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(unit->Owner()->LocalPosition(), before);
    EXPECT_EQ(MainTrackTime(), animTime);
}

// --- Alternate state and the side track -----------------------------------------------------

TEST_F(UnitBehaviourTest, AttackPlaysOnceOnTheSideTrackOverTheMainTrack) {
    // The unit runs first, so the test can show that Attack uses the alternate state and the side
    // track while MOVE and "run" carry on untouched.
    unit->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    unit->Attack();
    EXPECT_EQ(unit->AltState(), STATE::ATTACK);
    EXPECT_TRUE(unit->IsAttacking());
    EXPECT_TRUE(unit->AttackStarted());
    EXPECT_EQ(unit->SideAnimation(), "attack");
    EXPECT_FALSE(unit->TracksForTest()->Current(game::UnitBehaviour::SKELETON_SIDE)->Loops());
    EXPECT_EQ(unit->MainAnimation(), "run");
    EXPECT_EQ(unit->State(), STATE::MOVE);

    // A second Attack while attacking does not restart the swing.
    Frames(2);
    unit->Attack();
    // Track 1 is the side track. Two frames of track time show that the first swing is still
    // playing, since a restart would have put it back to zero.
    EXPECT_DOUBLE_EQ(unit->TracksForTest()->Current(1)->TrackTime(), 2 * FRAME);
}

TEST_F(UnitBehaviourTest, AttackPointAndCompletionDriveTheAttackAcrossFrames) {
    unit->Idle();
    unit->Attack();
    std::vector<int> launchesPerFrame;
    std::vector<std::string> sidePerFrame;
    // Sampling after each frame fixes the order of events: three frames of "attack", completion in
    // the fourth, two frames of "fade", then an empty track. The launch count rises to 1 with the
    // cue in frame 3 and must stay there.
    for (int frame = 1; frame <= 7; ++frame) {
        Frames(1);
        launchesPerFrame.push_back(unit->launches);
        sidePerFrame.push_back(unit->SideAnimation());
    }
    // The cue at 0.3 s passes in frame 3, the swing ends in frame 4; the fixture then stops
    // the attack, which empties the side track over 0.2 s.
    EXPECT_THAT(launchesPerFrame, ElementsAre(0, 0, 1, 1, 1, 1, 1));
    EXPECT_THAT(sidePerFrame, ElementsAre("attack", "attack", "attack", "fade", "fade", "-", "-"));
    EXPECT_THAT(unit->notices, ElementsAre("attack_point:attack", "complete:attack"));
    // Finishing the attack returns the alternate state to IDLE. The main track played "idle"
    // throughout and needs no restart.
    EXPECT_EQ(unit->AltState(), STATE::IDLE);
    EXPECT_FALSE(unit->AttackStarted());
    EXPECT_EQ(unit->MainAnimation(), "idle");
}

// A skeleton that loads another model (a new look) keeps telling the unit its cues, and a
// destroyed unit hears nothing more from a skeleton that outlives it.
TEST_F(UnitBehaviourTest, CuesReachTheUnitAcrossANewModelAndStopWithTheUnit) {
    // The model is replaced before the attack, so cue and completion can reach the unit only if
    // its link to the animator survives the change. Each notice must also come exactly once, so
    // the link must not be doubled.
    unit->SkeletonAnimator()->SetModel(UnitSkeleton());
    unit->Idle();
    unit->Attack();
    Frames(4);
    EXPECT_EQ(unit->launches, 1);
    EXPECT_THAT(unit->notices, ElementsAre("attack_point:attack", "complete:attack"));

    engine::SceneObject* skeleton = unit->SkeletonAnimator()->Owner();
    // Detached first, because the skeleton is a child of the unit's object and is meant to survive
    // its destruction.
    skeleton->SetParent(nullptr);  // the skeleton lives on without its unit
    world.Destroy(unit->Owner());
    Frames(1);
    // Fetched from the skeleton node, since the unit pointer must not be used once its owner is
    // destroyed.
    auto* animator = skeleton->FindComponent<engine::SkeletonAnimator>();
    animator->Tracks()->Play(1, "attack", false);
    Frames(4);  // a call into the destroyed unit would be a use after free
    // One completed run proves that the swing really played past its cue and its end, so both had
    // the chance to call the unit.
    EXPECT_EQ(animator->Tracks()->Current(1)->CompletedRuns(), 1);
}

// attackRunning and stunned decide whether the side track is emptied at once, after the swing, or
// after the swing without a blend.
struct AttackStopCase {
    const char* name;
    bool attackRunning;
    bool stunned;
    // The side track, frame by frame after the stop.
    std::vector<std::string> side;
};

class UnitAttackStop : public UnitBehaviourTest,
                       public testing::WithParamInterface<AttackStopCase> {};

TEST_P(UnitAttackStop, EmptiesTheSideTrackNowOrAfterTheSwing) {
    const AttackStopCase& c = GetParam();
    unit->Idle();
    unit->Attack();
    Frames(1);
    // Sets the flag by hand, so the same one-frame-old swing can be stopped both as a running
    // attack and as one that no longer counts as running.
    unit->MarkAttackStarted(c.attackRunning);
    if (c.stunned) {
        game::StunStatusBehaviour::ApplyOn(unit, 1);  // goes through Idle(), which stops the attack
    } else {
        unit->AttackStop();
    }
    // The alternate state leaves ATTACK at once, even in the rows where the swing stays visible
    // for two more frames.
    EXPECT_EQ(unit->AltState(), STATE::IDLE);
    std::vector<std::string> side;
    for (size_t i = 0; i < c.side.size(); ++i) {
        Frames(1);
        side.push_back(unit->SideAnimation());
    }
    EXPECT_EQ(side, c.side);
}

// One frame of the swing has passed before the stop. A swing that ends in its fourth frame
// therefore ends in the third frame after the stop, which is where "attack" gives way to "fade",
// or to "-" for a stunned unit.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitAttackStop,
    testing::Values(
        // 0.2 s of blend: gone after the second frame.
        AttackStopCase{"NoSwingRunning", false, false, {"fade", "-", "-"}},
        // The swing ends in the third frame, then blends out over 0.2 s.
        AttackStopCase{"DuringTheSwing", true, false, {"attack", "attack", "fade", "fade", "-"}},
        // A stunned unit drops the swing without a blend.
        AttackStopCase{"DuringTheSwingWhileStunned", true, true, {"attack", "attack", "-", "-"}}),
    [](const testing::TestParamInfo<AttackStopCase>& p) { return p.param.name; });

// --- Crowd control --------------------------------------------------------------------------

struct CrowdControlCase {
    const char* name;
    // Only MOVE is treated specially; any other value starts the unit in IDLE.
    STATE start;
    // "+ID" applies a buff with that id, "-ID" ends the oldest still active one with that id.
    std::vector<std::string> steps;
    // Counters and not flags: each active effect adds one, so an effect that ends cannot release a
    // unit that another one still holds.
    uint8_t stunned, disarmed, rooted, silenced;
    bool canAct, canAttack, canMove;
    STATE state;
    const char* animation;
};

class UnitCrowdControl : public UnitBehaviourTest,
                         public testing::WithParamInterface<CrowdControlCase> {};

TEST_P(UnitCrowdControl, CountsTheEffectsAndAnswersWhatTheUnitMayDo) {
    const CrowdControlCase& c = GetParam();
    if (c.start == STATE::MOVE) {
        unit->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    } else {
        unit->Idle();
    }
    std::vector<IdBuff*> active;
    for (const std::string& step : c.steps) {
        // The first character is the sign and the rest is the buff id, so "+ST03" applies ST03 and
        // "-ST03" ends it.
        const std::string id = step.substr(1);
        if (step[0] == '+') {
            active.push_back(IdBuff::ApplyOn(unit, id));
            continue;
        }
        // Buffs were added in order, so the first match is the oldest. It leaves the list once
        // expired and cannot be expired twice, and the loop stops there because erase makes the
        // iterator invalid.
        for (auto it = active.begin(); it != active.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->Expire();
                active.erase(it);
                break;
            }
        }
    }
    EXPECT_EQ(unit->StunCount(), c.stunned);
    EXPECT_EQ(unit->DisarmCount(), c.disarmed);
    EXPECT_EQ(unit->RootCount(), c.rooted);
    EXPECT_EQ(unit->SilenceCount(), c.silenced);
    EXPECT_EQ(unit->CanAct(), c.canAct);
    EXPECT_EQ(unit->CanAttack(), c.canAttack);
    EXPECT_EQ(unit->CanMove(), c.canMove);
    EXPECT_EQ(unit->State(), c.state);
    EXPECT_EQ(unit->MainAnimation(), c.animation);
}

// ST01 and ST03 raise all four counters, while ST02 raises only the root counter. In
// RootOutlastsAStun, ST02 and ST03 bring the root count to 2, and the end of ST03 lowers it to 1
// and the others to 0, so the unit may act and attack but not move. A unit stopped by an effect
// stays in IDLE when the effect ends and does not resume its run.
INSTANTIATE_TEST_SUITE_P(Table, UnitCrowdControl,
                         testing::Values(
                             // An idle unit is put into idle again, so the stunned loop starts.
                             CrowdControlCase{"StunOnAnIdleUnit",
                                              STATE::IDLE,
                                              {"+ST03"},
                                              1,
                                              1,
                                              1,
                                              1,
                                              false,
                                              false,
                                              false,
                                              STATE::IDLE,
                                              "stun"},
                             CrowdControlCase{"KnockDownStopsAMovingUnit",
                                              STATE::MOVE,
                                              {"+ST01"},
                                              1,
                                              1,
                                              1,
                                              1,
                                              false,
                                              false,
                                              false,
                                              STATE::IDLE,
                                              "stun"},
                             CrowdControlCase{"StunEnds",
                                              STATE::IDLE,
                                              {"+ST03", "-ST03"},
                                              0,
                                              0,
                                              0,
                                              0,
                                              true,
                                              true,
                                              true,
                                              STATE::IDLE,
                                              "idle"},
                             CrowdControlCase{"OneOfTwoStunsEnds",
                                              STATE::IDLE,
                                              {"+ST03", "+ST01", "-ST03"},
                                              1,
                                              1,
                                              1,
                                              1,
                                              false,
                                              false,
                                              false,
                                              STATE::IDLE,
                                              "stun"},
                             CrowdControlCase{"BothStunsEnd",
                                              STATE::IDLE,
                                              {"+ST03", "+ST03", "-ST03", "-ST03"},
                                              0,
                                              0,
                                              0,
                                              0,
                                              true,
                                              true,
                                              true,
                                              STATE::IDLE,
                                              "idle"},
                             // Immobilised: cannot move, can still attack.
                             CrowdControlCase{"ImmobilizeStopsAMovingUnit",
                                              STATE::MOVE,
                                              {"+ST02"},
                                              0,
                                              0,
                                              1,
                                              0,
                                              true,
                                              true,
                                              false,
                                              STATE::IDLE,
                                              "idle"},
                             CrowdControlCase{"ImmobilizeEnds",
                                              STATE::MOVE,
                                              {"+ST02", "-ST02"},
                                              0,
                                              0,
                                              0,
                                              0,
                                              true,
                                              true,
                                              true,
                                              STATE::IDLE,
                                              "idle"},
                             CrowdControlCase{"RootOutlastsAStun",
                                              STATE::IDLE,
                                              {"+ST02", "+ST03", "-ST03"},
                                              0,
                                              0,
                                              1,
                                              0,
                                              true,
                                              true,
                                              false,
                                              STATE::IDLE,
                                              "idle"},
                             CrowdControlCase{"OtherBuffsCountNothing",
                                              STATE::MOVE,
                                              {"+BF00", "+ST12"},
                                              0,
                                              0,
                                              0,
                                              0,
                                              true,
                                              true,
                                              true,
                                              STATE::MOVE,
                                              "run"}),
                         [](const testing::TestParamInfo<CrowdControlCase>& p) {
                             return p.param.name;
                         });

TEST_F(UnitBehaviourTest, TheStunnedLoopRestartsWithEachNewStun) {
    IdBuff::ApplyOn(unit, "ST03");
    Frames(3);
    IdBuff::ApplyOn(unit, "ST01");
    Frames(1);
    EXPECT_EQ(unit->MainAnimation(), "stun");
    // The second stun arrives while the unit is already stunned and idle. One FRAME of track time
    // shows that the loop started over; without the restart it would be four.
    EXPECT_DOUBLE_EQ(MainTrackTime(), FRAME);
}

TEST_F(UnitBehaviourTest, ADeadUnitCountsStunsButStaysInItsDeath) {
    // Die moves both states to DEATH, and Kill then removes the hit points, so the buffs below
    // meet a unit that is dead in both senses.
    unit->Die();
    Kill();
    IdBuff* stun = IdBuff::ApplyOn(unit, "ST03");
    IdBuff* root = IdBuff::ApplyOn(unit, "ST02");
    EXPECT_EQ(unit->StunCount(), 1);
    // The stun counts as a root as well, so together with ST02 this makes 2.
    EXPECT_EQ(unit->RootCount(), 2);
    EXPECT_EQ(unit->State(), STATE::DEATH);
    EXPECT_EQ(unit->AltState(), STATE::DEATH);
    EXPECT_EQ(unit->MainAnimation(), "death");
    // The end of a stun normally puts the unit back into its idle animation. For a dead unit the
    // counters must drop to zero without waking it from DEATH.
    stun->Expire();
    root->Expire();
    EXPECT_EQ(unit->StunCount(), 0);
    EXPECT_EQ(unit->RootCount(), 0);
    EXPECT_EQ(unit->State(), STATE::DEATH);
}

// --- Damage, healing and death --------------------------------------------------------------

// Writes down the "Death" events of an actor, with the frame they came in.
class DeathProbe {
public:
    // Keeps a reference to the World for its frame counter, so the World must outlive the probe.
    explicit DeathProbe(engine::World& world) : world_(world) {}
    void OnDeath(ActorEventData&) { frames.push_back(world_.Time().FrameCount()); }
    // The event comes by reference, so the cancellation is visible to the handlers that run after
    // this one.
    void OnCancel(ActorEventData& evt) { evt.Cancel(); }
    // The handler is bound to this very probe, which therefore has to stay alive and in place
    // while events can still reach it.
    game::ActorBehaviour::Handler Bound() {
        return game::ActorBehaviour::Handler::Bind(this, &DeathProbe::OnDeath);
    }
    game::ActorBehaviour::Handler Canceller() {
        return game::ActorBehaviour::Handler::Bind(this, &DeathProbe::OnCancel);
    }
    std::vector<uint64_t> frames;

private:
    engine::World& world_;
};

// Sends a damage or healing event straight to the unit. The event name alone decides the
// direction, so the amount is positive for both. Dispatch is immediate: callers read the new hit
// points without running a frame.
void Hit(game::UnitBehaviour& unit, const char* event, float amount) {
    auto record = game::ActorDamageEventData::Create(nullptr, &unit, amount);
    unit.DispatchEvent(event, *record);
}

TEST_F(UnitBehaviourTest, DamageAndHealingReachTheUnitsOwnIntake) {
    // From 100 hit points, 30 damage and 10 healing leave 80.
    Hit(*unit, "TakeDamage", 30.0f);
    Hit(*unit, "RestoreDamage", 10.0f);
    EXPECT_EQ(unit->Attribute()->hitPoint, 80.0f);

    // Interceptors register above the unit's own priority 0 and may cancel the hit.
    DeathProbe interceptor(world);
    // Priority 100 runs before the unit's own handler at 0. The cancelled hit must not reach it,
    // so the hit points stay at 80 instead of falling to 50.
    unit->AddPriorityEventHandler("TakeDamage", interceptor.Canceller(), 100);
    Hit(*unit, "TakeDamage", 30.0f);
    EXPECT_EQ(unit->Attribute()->hitPoint, 80.0f);
}

TEST_F(UnitBehaviourTest, ALethalHitKillsThroughTheStateMachineAndDeathComesLater) {
    DeathProbe probe(world);
    unit->AddEventHandler("Death", probe.Bound());
    unit->Idle();
    unit->Attack();
    // Noted before the hit, so that the arrival of "Death" can be measured against it.
    const uint64_t hitFrame = world.Time().FrameCount();
    Hit(*unit, "TakeDamage", 150.0f);

    // All of this holds inside the same frame as the hit: the unit no longer blocks paths or acts,
    // and both states are DEATH even though an attack was running. Only the event waits.
    EXPECT_FALSE(unit->IsAlive());
    EXPECT_FALSE(unit->BlockPathing());
    EXPECT_FALSE(unit->CanAct());
    EXPECT_EQ(unit->State(), STATE::DEATH);
    EXPECT_EQ(unit->AltState(), STATE::DEATH);
    EXPECT_EQ(unit->MainAnimation(), "death");
    EXPECT_TRUE(probe.frames.empty());  // not inside Die

    Hit(*unit, "TakeDamage", 10.0f);  // the falling body is hit again
    // Neither the second hit nor this repeated Die may queue another "Death". The single entry,
    // one frame after the hit, proves both.
    unit->Die();
    Frames(1);
    EXPECT_THAT(probe.frames, ElementsAre(hitFrame + 1));

    // The death animation ends in frame 4; the fixture then removes the body.
    unit->updates.clear();
    // The first frame after the hit has already run, so these are frames 2 to 5: the death update
    // runs in frames 2, 3 and 4, and the remove update in frame 5.
    Frames(4);
    EXPECT_THAT(unit->updates, ElementsAre("death", "death", "death", "remove"));
    EXPECT_EQ(unit->State(), STATE::REMOVE);
    // REMOVE is final for a dead unit: requests to move or idle are refused, so the body cannot
    // return to the field.
    unit->MoveToward(Vec3{1.0f, 0.0f, 0.0f});
    unit->Idle();
    EXPECT_EQ(unit->State(), STATE::REMOVE);
    Frames(2);
    EXPECT_THAT(probe.frames, ElementsAre(hitFrame + 1));
}

TEST_F(UnitBehaviourTest, ADestroyedUnitMissesItsDeferredDeath) {
    DeathProbe probe(world);
    unit->AddEventHandler("Death", probe.Bound());
    unit->Die();
    // Destroyed after Die but before the next frame, in which the event would have been sent. The
    // waiting event has to go with the unit and must not call into it.
    world.Destroy(unit->Owner());
    Frames(2);
    EXPECT_TRUE(probe.frames.empty());
}

// --- Becoming ready -------------------------------------------------------------------------

// An ability that writes down who made it live, and in which order.
class OrderAbility : public game::ActorAbilityBehaviour {
public:
    using ActorAbilityBehaviour::Construct;
    // The base runs first, then the name of the ability's object is written down, so the list
    // shows the order in which abilities went live. The using line above keeps the base's other
    // Construct overloads visible, which this override would otherwise hide.
    void Construct(game::ActorBehaviour* owner) override {
        ActorAbilityBehaviour::Construct(owner);
        order->push_back(Owner()->Name());
    }
    // Must be set before DispatchReady, because Construct uses it without a null check.
    std::vector<std::string>* order = nullptr;
};

// Writes "ready" into the same order when "ActorReady" arrives.
class ReadyProbe {
public:
    // Writes to the same list as the abilities, so the position of "ready" shows whether the event
    // came after all of them.
    void OnReady(ActorEventData&) { order->push_back("ready"); }
    game::ActorBehaviour::Handler Bound() {
        return game::ActorBehaviour::Handler::Bind(this, &ReadyProbe::OnReady);
    }
    std::vector<std::string>* order = nullptr;
};

TEST_F(UnitBehaviourTest, DispatchReadyMakesTheAbilitiesLiveInChildOrderFirst) {
    std::vector<std::string> order;
    engine::SceneObject* abilities = world.CreateObject("Abilities", unit->Owner());
    std::vector<OrderAbility*> made;
    // "Second" is created before "First" on purpose: the expected order follows the children as
    // they were added, not their names.
    for (const char* name : {"Second", "First"}) {
        auto* ability = world.CreateObject(name, abilities)->AddComponent<OrderAbility>();
        ability->order = &order;
        made.push_back(ability);
    }
    // A child without an ability component has to be skipped without stopping the walk or adding
    // an entry.
    world.CreateObject("NoAbility", abilities);
    ReadyProbe ready{&order};
    unit->AddEventHandler("ActorReady", ready.Bound());

    // Takes effect within the call, so no frame is needed before checking: the abilities are live
    // first, and handlers of "ActorReady" can rely on them.
    unit->DispatchReady();
    EXPECT_THAT(order, ElementsAre("Second", "First", "ready"));
    EXPECT_TRUE(unit->Ready());
    for (OrderAbility* ability : made) {
        // Going live also ties each ability to the unit that owns the node, which it then reports
        // as its caster.
        EXPECT_EQ(ability->Caster(), unit);
    }
}

}  // namespace
