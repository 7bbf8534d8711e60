/*
 * Applies the stun, knock and immobilize statuses to a test unit and checks how they stack, what
 * they hold back and how they end. The shared fixture makes one idle unit and hooks a counting
 * probe to its "StatusApply" event; a test then applies a status, steps the world with Frames, and
 * reads the unit's counters, state and animation. The parameterized suites receive the status as a
 * function, so one body serves several kinds. A frame is an eighth of a second here, and the
 * expected times rest on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StatusFixtures.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"

namespace {

using namespace status_test;
using game::ActorBuffBehaviour;
using game::ImmobilizeStatusBehaviour;
using game::KnockStatusBehaviour;
using game::StunStatusBehaviour;

// One crowd control as the tests apply it: for one second, or stacking by level.
struct Kind {
    const char* name;
    // Hides the differing arguments: stun and knock take a level, where level 1 lasts one second,
    // while immobilize takes the seconds directly.
    std::function<ActorBuffBehaviour*(game::ActorBehaviour*)> applyForOneSecond;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages; without it the parameter would show as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

// The 1 is a level and not a duration; the stacking table below shows level 1 giving 1.0 s.
const Kind kStun{"Stun", [](auto* t) { return StunStatusBehaviour::ApplyOn(t, 1); }};
const Kind kKnock{"Knock", [](auto* t) { return KnockStatusBehaviour::ApplyOn(t, 1); }};
const Kind kImmobilize{"Immobilize",
                       [](auto* t) { return ImmobilizeStatusBehaviour::ApplyOn(t, 1.0f); }};

// Counts the "StatusApply" announcements an actor raised, and may cancel them.
class ApplyProbe {
public:
    // Counts before cancelling, so a cancelled announcement is counted as well.
    void OnApply(game::ActorEventData& evt) {
        ++announced;
        if (cancel) {
            evt.Cancel();
        }
    }
    // The handler points back at this probe, so one probe bound to two actors adds up the
    // announcements of both. It has to stay alive as long as they may raise the event.
    game::ActorBehaviour::Handler Bound() {
        return game::ActorBehaviour::Handler::Bind(this, &ApplyProbe::OnApply);
    }
    int announced = 0;
    // Read at the moment of an announcement, so a test can switch it on halfway through.
    bool cancel = false;
};

// A unit whose cast the test starts by hand, with a target actor and a wind-up under way.
class CastingUnit : public FixtureUnit {
public:
    // Gives the four cast fields non-empty values before the cast starts, so that HoldsCastTarget
    // can later tell a cleared cast from one that never had a target.
    void StartCastingOn(game::ActorAbilityBehaviour* ability, game::ActorBehaviour* at) {
        castTargetActor = at;
        castTargetPoint = engine::Vec3{2.0f, 0.0f, 0.0f};
        castingTransition = 1;
        timeAbilityTransition = 0.5f;
        StartCasting(ability);
    }
    // True as soon as one of the four fields is left over; false therefore means that target,
    // point, transition and timer were all reset.
    bool HoldsCastTarget() const {
        return castTargetActor.Get() != nullptr || castTargetPoint != engine::Vec3{} ||
               castingTransition != 0 || timeAbilityTransition != 0.0f;
    }
};

class CrowdControlTest : public StatusTest {
protected:
    // Idle gives state and animation a known start, and the probe is hooked up before a test
    // applies anything, so the first application is counted too.
    void SetUp() override {
        unit = MakeStatusUnit();
        unit->Idle();
        unit->AddEventHandler("StatusApply", applies.Bound());
    }

    FixtureUnit* unit = nullptr;
    ApplyProbe applies;
};

// --- Stacking and refresh -------------------------------------------------------------------

// One application of a stacking crowd control after `wait` seconds: the level form, or the
// timed form when `duration` is set; then the level and the time left it must show.
struct Application {
    // Turned into frames by a truncating division, so it has to be a multiple of the step: 0.25 s
    // gives 2 frames, 0.125 s gives 1.
    float wait;
    uint8_t level;
    // Zero selects the level form, so a timed application needs a value above zero.
    float duration;
    uint8_t expectedLevel;
    float expectedRemaining;
};

// The applications run in order on one unit, so what a row expects depends on the rows before it.
struct StackCase {
    const char* name;
    std::vector<Application> applications;
};

// In TimedFormWithMoreLeft, 6.5 s less the wait of 0.5 s leaves 6.0 s, which beats the new 4.0 s,
// yet the level still moves to 2. In LevelFormAfterTimed 4.875 s are left, but the level form cuts
// that to the 2.0 s of level 2.
const StackCase kStackCases[] = {
    // The level form: the running level again stacks one up to 3; another level replaces it
    // and its shorter time with it.
    {"LevelForm",
     {{0.0f, 1, 0.0f, 1, 1.0f},
      {0.25f, 1, 0.0f, 2, 2.0f},
      {0.25f, 2, 0.0f, 3, 3.0f},
      {0.25f, 3, 0.0f, 3, 3.0f},
      {0.25f, 1, 0.0f, 1, 1.0f}}},
    // The timed form keeps the longer of the new time and the time left.
    {"TimedFormWithLessLeft", {{0.0f, 1, 2.0f, 1, 2.0f}, {0.5f, 1, 4.0f, 1, 4.0f}}},
    {"TimedFormWithMoreLeft", {{0.0f, 1, 6.5f, 1, 6.5f}, {0.5f, 2, 4.0f, 2, 6.0f}}},
    // A timed stun at level 1 followed by the level form stacks on its level.
    {"LevelFormAfterTimed", {{0.0f, 1, 5.0f, 1, 5.0f}, {0.125f, 1, 0.0f, 2, 2.0f}}},
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

using StackingApply = std::function<ActorBuffBehaviour*(game::ActorBehaviour*, const Application&)>;

// Puts both ApplyOn overloads of T behind one signature; the declared return type turns T's
// pointer into the base pointer the test compares.
template <class T>
StackingApply StackingFactory() {
    return [](game::ActorBehaviour* target, const Application& a) -> ActorBuffBehaviour* {
        return a.duration > 0.0f ? T::ApplyOn(target, a.level, a.duration)
                                 : T::ApplyOn(target, a.level);
    };
}

struct StackingKind {
    const char* name;
    StackingApply apply;
};

void PrintTo(const StackingKind& kind, std::ostream* os) {
    *os << kind.name;
}

// The tuple's order, case first and kind second, has to match Combine and the name generator
// below.
class CrowdControlStacking
    : public CrowdControlTest,
      public testing::WithParamInterface<std::tuple<StackCase, StackingKind>> {};

TEST_P(CrowdControlStacking, RefreshesOneBuffByLevelAndTime) {
    const auto& [c, kind] = GetParam();
    ActorBuffBehaviour* first = nullptr;
    for (size_t i = 0; i < c.applications.size(); ++i) {
        const Application& a = c.applications[i];
        Frames(static_cast<int>(a.wait / STEP));
        ActorBuffBehaviour* buff = kind.apply(unit, a);
        // Ends the test on a refusal, since the checks after it dereference the pointer.
        ASSERT_NE(buff, nullptr);
        // The first application sets the pointer that later ones are compared with; a refresh has
        // to return this same buff and not add another.
        if (first == nullptr) {
            first = buff;
        }
        EXPECT_EQ(buff, first) << "application " << i << " refreshes the running buff";
        EXPECT_EQ(buff->Level(), a.expectedLevel) << "application " << i;
        EXPECT_FLOAT_EQ(buff->RemainingDuration(), a.expectedRemaining) << "application " << i;
    }
    // A refresh that raised the counter again would leave a count behind when the single buff
    // ends.
    EXPECT_EQ(unit->StunCount(), 1) << "raised by the first apply only";
    EXPECT_EQ(applies.announced, 1);
}

// Four cases times two kinds make eight tests. Immobilize is applied by time alone and has its own
// refresh test below.
INSTANTIATE_TEST_SUITE_P(
    Table, CrowdControlStacking,
    testing::Combine(testing::ValuesIn(kStackCases),
                     testing::Values(StackingKind{"Stun", StackingFactory<StunStatusBehaviour>()},
                                     StackingKind{"Knock",
                                                  StackingFactory<KnockStatusBehaviour>()})),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name;
    });

TEST_F(CrowdControlTest, ImmobilizeRefreshKeepsTheLongerTime) {
    // Four frames take 0.5 s off the 2.0 s. The new 1.0 s loses against the 1.5 s left, while 3.0
    // s wins and replaces it.
    ImmobilizeStatusBehaviour* root = ImmobilizeStatusBehaviour::ApplyOn(unit, 2.0f);
    Frames(4);
    EXPECT_EQ(ImmobilizeStatusBehaviour::ApplyOn(unit, 1.0f), root);
    EXPECT_FLOAT_EQ(root->RemainingDuration(), 1.5f);
    EXPECT_EQ(ImmobilizeStatusBehaviour::ApplyOn(unit, 3.0f), root);
    EXPECT_FLOAT_EQ(root->RemainingDuration(), 3.0f);
    EXPECT_EQ(unit->RootCount(), 1);
}

// --- What each does to the unit, and its end ------------------------------------------------

struct EffectCase {
    Kind kind;
    // Expected counter values while the status holds, 1 for raised and 0 for untouched.
    uint8_t stunned, disarmed, rooted, silenced;
    bool canAct, canAttack, canMove;
    const char* animation;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.kind.name;
}

class CrowdControlEffect : public CrowdControlTest,
                           public testing::WithParamInterface<EffectCase> {};

TEST_P(CrowdControlEffect, HoldsTheUnitForItsTimeThenLetsItGo) {
    const EffectCase& c = GetParam();
    // The walk takes the unit out of idle first, so the idle state checked below is the work of
    // the status.
    unit->MoveToward(engine::Vec3{1.0f, 0.0f, 0.0f});
    ActorBuffBehaviour* buff = c.kind.applyForOneSecond(unit);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->Owner()->Parent(), unit->BuffNode());
    EXPECT_EQ(unit->StunCount(), c.stunned);
    EXPECT_EQ(unit->DisarmCount(), c.disarmed);
    EXPECT_EQ(unit->RootCount(), c.rooted);
    EXPECT_EQ(unit->SilenceCount(), c.silenced);
    EXPECT_EQ(unit->CanAct(), c.canAct);
    EXPECT_EQ(unit->CanAttack(), c.canAttack);
    EXPECT_EQ(unit->CanMove(), c.canMove);
    EXPECT_EQ(unit->State(), STATE::IDLE) << "sent to idle";
    EXPECT_EQ(unit->MainAnimation(), c.animation);

    // Seven frames are 0.875 s and the eighth completes the second; checking on both sides pins
    // the end to that one frame.
    Frames(7);
    EXPECT_FALSE(buff->Ended()) << "one second is eight frames";
    Frames(1);
    EXPECT_TRUE(buff->Ended());
    EXPECT_EQ(unit->StunCount() + unit->DisarmCount() + unit->RootCount() + unit->SilenceCount(),
              0);
    EXPECT_TRUE(unit->CanAct() && unit->CanAttack() && unit->CanMove());
    EXPECT_EQ(unit->MainAnimation(), "idle");
}

// Stun and knock raise all four counters. Immobilize raises the root counter alone, so it blocks
// movement but leaves acting, attacking and the idle animation.
INSTANTIATE_TEST_SUITE_P(
    Table, CrowdControlEffect,
    testing::Values(EffectCase{kStun, 1, 1, 1, 1, false, false, false, "stun"},
                    EffectCase{kKnock, 1, 1, 1, 1, false, false, false, "stun"},
                    EffectCase{kImmobilize, 0, 0, 1, 0, true, true, false, "idle"}),
    [](const auto& p) { return std::string(p.param.kind.name); });

class CrowdControlKinds : public CrowdControlTest, public testing::WithParamInterface<Kind> {};

// In the frames between its end and its removal an ended buff is still on the unit; what is
// applied then is a new buff with its own counters, not a revival that raises nothing.
TEST_P(CrowdControlKinds, AppliedInTheRemovalWindowIsAFreshBuff) {
    ActorBuffBehaviour* ended = GetParam().applyForOneSecond(unit);
    // The reference turns false once the buff is gone, which the raw pointer cannot show.
    engine::Ref<ActorBuffBehaviour> endedRef(ended);
    ended->Expire();
    ActorBuffBehaviour* fresh = GetParam().applyForOneSecond(unit);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, ended);
    EXPECT_EQ(applies.announced, 2);
    EXPECT_EQ(unit->RootCount(), 1);
    EXPECT_FALSE(unit->CanMove());

    // Three frames, 0.375 s, see the ended buff removed but fall short of the fresh one's second.
    // The root counter staying at 1 shows that the removal does not take off a count belonging to
    // the fresh buff.
    Frames(3);
    EXPECT_FALSE(endedRef) << "the ended one is gone";
    EXPECT_EQ(unit->RootCount(), 1);
    EXPECT_FALSE(fresh->Ended());
    // Naming the base class cleanses whichever kind the parameter applied.
    ActorBuffBehaviour::Cleanse<ActorBuffBehaviour>(unit);
    EXPECT_EQ(unit->RootCount(), 0);
}

// Cleansing looks past an ended buff of the kind to the active one behind it.
TEST_P(CrowdControlKinds, CleanseEndsTheActiveBuffBehindAnEndedOne) {
    ActorBuffBehaviour* ended = GetParam().applyForOneSecond(unit);
    ended->Expire();
    ActorBuffBehaviour* active = GetParam().applyForOneSecond(unit);
    ActorBuffBehaviour::Cleanse<ActorBuffBehaviour>(unit);
    EXPECT_TRUE(active->Ended());
    EXPECT_TRUE(unit->CanMove());
}

TEST_P(CrowdControlKinds, RefusedByWallsAndByACancelledAnnouncement) {
    FixtureUnit* wall = MakeStatusUnit("wall");
    wall->Attribute()->targetFlag = game::TargetCategory::FLAGS::BUILDING;
    // The wall reports to the same probe as the unit, so the zero below covers both.
    wall->AddEventHandler("StatusApply", applies.Bound());
    EXPECT_EQ(GetParam().applyForOneSecond(wall), nullptr);
    EXPECT_EQ(applies.announced, 0) << "a wall is refused before anything is announced";
    EXPECT_EQ(wall->BuffNode()->ChildCount(), 0u);

    applies.cancel = true;
    EXPECT_EQ(GetParam().applyForOneSecond(unit), nullptr);
    // After a cancelled announcement the buff node is checked one frame later, whereas the refused
    // wall has to show an empty node at once.
    Frames(1);
    EXPECT_EQ(unit->BuffNode()->ChildCount(), 0u);
    EXPECT_TRUE(unit->CanMove());
}

TEST_P(CrowdControlKinds, EndsTheCastOfACastingUnit) {
    auto* caster = MakeStatusUnit<CastingUnit>("caster");
    auto* ability = world.CreateObject("Cast", caster->Owner())->AddComponent<CastProbe>();
    ability->Construct(caster);
    // A non-zero start lets the later zero show that the sequence was really ended.
    ability->transition = 2;
    caster->StartCastingOn(ability, unit);
    ASSERT_TRUE(caster->IsCasting());

    GetParam().applyForOneSecond(caster);
    EXPECT_EQ(ability->stops, 1);
    EXPECT_EQ(ability->transition, 0) << "the ability's sequence ended";
    EXPECT_FALSE(caster->IsCasting());
    EXPECT_EQ(caster->CastingAbility(), nullptr);
    EXPECT_FALSE(caster->HoldsCastTarget());
    EXPECT_EQ(caster->State(), STATE::IDLE);
    EXPECT_EQ(caster->AltState(), STATE::IDLE);

    // A unit that is not casting has no cast to stop.
    GetParam().applyForOneSecond(unit);
    // Ten frames are 1.25 s, past the end of both one-second statuses, so the count of 1 also
    // shows that a status running out does not stop the cast a second time.
    Frames(10);
    EXPECT_EQ(ability->stops, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CrowdControlKinds, testing::Values(kStun, kKnock, kImmobilize),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The stun's own looks -------------------------------------------------------------------

TEST_F(CrowdControlTest, StunShowsItsEffectOverTheHeadUntilItEnds) {
    StunStatusBehaviour* stun = StunStatusBehaviour::ApplyOn(unit, 2);
    game::SpecialEffectBehaviour* sfx = stun->visualFx.Get();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->Profile(), PROFILE::STUN);
    EXPECT_EQ(sfx->AnimIdle(), "stun_zombie");
    EXPECT_EQ(sfx->Loop(), -1) << "until the stun ends";
    Frames(3);
    EXPECT_FLOAT_EQ(sfx->FlyHeight(), 1.2f) << "on the bone ref_overhead";

    StunStatusBehaviour::ApplyOn(unit, 1);
    EXPECT_EQ(stun->visualFx.Get(), sfx) << "a refresh keeps the effect";
    EXPECT_EQ(PlayingEffects(PROFILE::STUN).size(), 1u);

    // The stun lets go of its reference at once while the effect is still cleaning up, so the
    // effect is followed further through the raw pointer.
    stun->Expire();
    EXPECT_EQ(stun->visualFx.Get(), nullptr);
    EXPECT_GT(sfx->CleanupSteps(), 0) << "on its way back to the pool";
    Frames(6);
    EXPECT_EQ(pool->IdleCount(), 2u);
}

TEST_F(CrowdControlTest, KnockDownAndImmobilizeShowNoEffect) {
    KnockStatusBehaviour::ApplyOn(unit, 1);
    ImmobilizeStatusBehaviour::ApplyOn(unit, 1.0f);
    Frames(1);
    // Two idle effects is also the count after the stun gave its own back, so neither status holds
    // one here.
    EXPECT_EQ(pool->IdleCount(), 2u);
}

// A stunned unit drops its arms at once when its swing ends; a knocked-down one, which
// carries no stun, lets them down over the usual blend.
TEST_F(CrowdControlTest, OnlyAStunDropsTheSwingWithoutBlend) {
    // The list `side` holds the side animation expected in successive frames after the status
    // lands. The two rows differ in the third frame alone: "-" for no animation, "fade" for the
    // blend. Both statuses raise the stun counter in the effect table above, so that counter
    // cannot explain the difference.
    const struct {
        const char* label;
        std::function<void()> apply;
        std::vector<std::string> side;
    } cases[] = {
        {"stun", [this] { StunStatusBehaviour::ApplyOn(unit, 3); }, {"attack", "attack", "-"}},
        {"knock", [this] { KnockStatusBehaviour::ApplyOn(unit, 3); }, {"attack", "attack", "fade"}},
    };
    for (const auto& c : cases) {
        unit->Idle();
        unit->Attack();
        Frames(1);
        unit->MarkAttackStarted(true);
        c.apply();
        std::vector<std::string> side;
        for (size_t i = 0; i < c.side.size(); ++i) {
            Frames(1);
            side.push_back(unit->SideAnimation());
        }
        EXPECT_EQ(side, c.side) << c.label;
        // Clearing the buffs and waiting a second keeps the stun of the first row from reaching
        // into the second.
        unit->ClearBuffs();
        Frames(8);
    }
}

}  // namespace
