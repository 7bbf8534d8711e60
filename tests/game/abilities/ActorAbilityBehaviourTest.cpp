/*
 * Tests abilities: their cooldown and duration timers, charges, casts, and the passive kind driven
 * by events of its owner. The timer tests start a timer, step a world of fixed 2 second frames and
 * compare the remaining times and the frames in which FinishProbe was called. The cast tests check
 * what StopCast does to the caster's state and to the ability's transition. The passive tests
 * count calls of Acquire and Deacquire and the handlers left on the owner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "../actor/UnitFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"
#include "support/LogCapture.h"

namespace {

using game::ActorAbilityBehaviour;
using game::ActorEventData;
using testing::ElementsAre;
using unit_test::FixtureUnit;
using unit_test::STATE;

// An ability with nothing of its own, and a probe for its finish callbacks that writes down
// the frame of each call.
class ProbeAbility : public ActorAbilityBehaviour {};

// One that rests out of the ticks while neither timer runs, as the zombies' abilities do.
class RestingAbility : public ActorAbilityBehaviour {
public:
    RestingAbility() { RestWhenIdle(); }
    // Lets a test see whether the ability is out of the ticks, which its timers alone would not
    // show.
    bool Resting() const { return TicksAsleep(); }
};

// The listeners are bound to this object's address, so it must stay where it is while a watched
// ability can still report. Several abilities may share one probe; their frames then land in the
// same two lists.
class FinishProbe {
public:
    explicit FinishProbe(engine::World& world) : world_(world) {}
    void OnCooldown(ActorAbilityBehaviour&) { cooldowns.push_back(world_.Time().FrameCount()); }
    void OnDuration(ActorAbilityBehaviour&) { durations.push_back(world_.Time().FrameCount()); }
    void Watch(ActorAbilityBehaviour& ability) {
        using Handler = ActorAbilityBehaviour::FinishEvent::Handler;
        ability.OnCooldownFinish.AddListener(Handler::Bind(this, &FinishProbe::OnCooldown));
        ability.OnDurationEnd.AddListener(Handler::Bind(this, &FinishProbe::OnDuration));
    }
    std::vector<uint64_t> cooldowns;
    std::vector<uint64_t> durations;

private:
    engine::World& world_;
};

class ActorAbilityTest : public testing::Test {
protected:
    void SetUp() override {
        // At 2 seconds a frame, a timer of 5 reads 3, 1 and then 0: the last step would give -1
        // and is held at zero. The expected values in the timer tests rest on this.
        world.Time().SetFixedStep(2.0f);
        ability = world.CreateObject("Ability")->AddComponent<ProbeAbility>();
        ability->cooldown = 5.0f;
        ability->duration = 5.0f;
        probe.Watch(*ability);
        world.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }

    engine::World world;
    ProbeAbility* ability = nullptr;
    FinishProbe probe{world};
};

// --- Timers ---------------------------------------------------------------------------------

TEST_F(ActorAbilityTest, CooldownAndDurationCountDownAndReportOnceAtZero) {
    ability->StartCooldown();
    ability->StartDuration();
    // Read after both timers have started and before any step, so the third step from here is
    // frame start + 3.
    const uint64_t start = world.Time().FrameCount();
    std::vector<float> cooldown;
    std::vector<float> duration;
    // The timers end in the third frame; the fourth shows that they stay at zero and do not report
    // again.
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        cooldown.push_back(ability->timeEndCooldown);
        duration.push_back(ability->timeEndDuration);
    }
    EXPECT_THAT(cooldown, ElementsAre(3.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_THAT(duration, ElementsAre(3.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_THAT(probe.cooldowns, ElementsAre(start + 3));
    EXPECT_THAT(probe.durations, ElementsAre(start + 3));
    EXPECT_FALSE(ability->InCooldown());
}

// Each way of starting a timer wakes a resting ability, which counts down as an awake one and
// rests again once both timers are at zero; a cooldown restarted from its own finish keeps it
// awake.
TEST_F(ActorAbilityTest, RestingAbilityWakesForEachTimerStarted) {
    struct Case {
        const char* name;
        std::function<void(ActorAbilityBehaviour&)> start;
        std::vector<float> cooldown;
        std::vector<float> duration;
    };
    // The lists hold the remaining time after each of four steps. Started at an offset of 3, the
    // cooldown reads 3 - 2 = 1 and then 0, one frame sooner than from the full 5. The timer that
    // was not started stays at zero throughout.
    const std::vector<Case> cases = {
        {"cooldown", [](ActorAbilityBehaviour& a) { a.StartCooldown(); }, {3, 1, 0, 0}, {0, 0, 0, 0}},
        {"offset", [](ActorAbilityBehaviour& a) { a.StartCooldown(3.0f); }, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {"duration", [](ActorAbilityBehaviour& a) { a.StartDuration(); }, {0, 0, 0, 0}, {3, 1, 0, 0}},
    };
    auto* resting = world.CreateObject("Resting")->AddComponent<RestingAbility>();
    resting->cooldown = 5.0f;
    resting->duration = 5.0f;
    FinishProbe finishes{world};
    finishes.Watch(*resting);
    // With neither timer running, one step is enough to put the ability to rest.
    Frames(1);
    EXPECT_TRUE(resting->Resting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*resting);
        // The start call itself wakes the ability; it does not wait for the next step.
        EXPECT_FALSE(resting->Resting());
        std::vector<float> cooldown;
        std::vector<float> duration;
        for (int frame = 0; frame < 4; ++frame) {
            Frames(1);
            cooldown.push_back(resting->timeEndCooldown);
            duration.push_back(resting->timeEndDuration);
        }
        EXPECT_EQ(cooldown, c.cooldown);
        EXPECT_EQ(duration, c.duration);
        EXPECT_TRUE(resting->Resting());
    }
    // Two of the three cases run a cooldown and one runs a duration, and each reports once.
    EXPECT_EQ(finishes.cooldowns.size(), 2u);
    EXPECT_EQ(finishes.durations.size(), 1u);

    using Handler = ActorAbilityBehaviour::FinishEvent::Handler;
    int restarts = 2;
    // Starts the cooldown again from inside its finish callback. The count goes 2, 1, 0, so the
    // first two calls restart it and the third does not.
    struct Restarter {
        int* left;
        void Again(ActorAbilityBehaviour& a) {
            if ((*left)-- > 0) a.StartCooldown();
        }
    } restarter{&restarts};
    resting->OnCooldownFinish.AddListener(Handler::Bind(&restarter, &Restarter::Again));
    resting->StartCooldown();
    // Each cooldown of 5 takes three frames, so the first one and its two restarts fill nine.
    // Together with the two from the cases above, that makes five reports.
    Frames(9);
    EXPECT_EQ(finishes.cooldowns.size(), 5u) << "three cooldowns in a row, none lost to a rest";
    EXPECT_TRUE(resting->Resting());
}

TEST_F(ActorAbilityTest, TimeScaleZeroFreezesTheTimers) {
    ability->StartCooldown();
    ability->StartDuration();
    Frames(1);
    // The step before this took both timers from 5 to 3. With time stopped, ten more frames must
    // leave them there.
    world.Time().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(ability->timeEndCooldown, 3.0f);
    EXPECT_EQ(ability->timeEndDuration, 3.0f);
    EXPECT_TRUE(probe.cooldowns.empty());
    world.Time().SetTimeScale(1.0f);
    // From 3 the timers go to 1 and 0, so two frames at normal speed are enough for the one
    // report.
    Frames(2);
    EXPECT_EQ(probe.cooldowns.size(), 1u);
}

TEST_F(ActorAbilityTest, StartCooldownAtAnOffsetIsHeldWithinTheCooldown) {
    struct Case {
        float offset;
        float expected;
    };
    // The offset is the time left to run, held between 0 and the cooldown of 5: 8 becomes 5, -1
    // becomes 0, and 2.5 stays.
    for (const Case& c : {Case{8.0f, 5.0f}, Case{-1.0f, 0.0f}, Case{2.5f, 2.5f}}) {
        ability->StartCooldown(c.offset);
        EXPECT_EQ(ability->timeEndCooldown, c.expected) << c.offset;
    }
    // A start that lands on zero, as the one at -1 does, is not a finish and is not reported.
    EXPECT_TRUE(probe.cooldowns.empty());
}

TEST_F(ActorAbilityTest, CooldownReadouts) {
    struct Case {
        float cooldown;
        float remaining;
        float percent;
        float rounded;
    };
    // The percentage is the remaining time divided by the cooldown, as in 2.4 / 5 = 0.48. The
    // readout rounds to the nearest whole number with halves going up, so 2.4 shows 2 while 2.5
    // and 2.6 show 3.
    const std::vector<Case> cases = {
        {5.0f, 5.0f, 1.0f, 5.0f},  {5.0f, 2.5f, 0.5f, 3.0f},
        {5.0f, 2.4f, 0.48f, 2.0f}, {5.0f, 2.6f, 0.52f, 3.0f},
        {5.0f, 0.0f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.0f, 0.0f},  // no cooldown: no division by zero
    };
    for (const Case& c : cases) {
        ability->cooldown = c.cooldown;
        // Writing the field directly sets the remaining time without a tick, so each value is read
        // exactly as given.
        ability->timeEndCooldown = c.remaining;
        EXPECT_FLOAT_EQ(ability->CooldownPercent(), c.percent) << c.remaining;
        EXPECT_EQ(ability->CooldownRemaining(), c.rounded) << c.remaining;
        EXPECT_EQ(ability->InCooldown(), c.remaining > 0.0f);
    }
}

TEST_F(ActorAbilityTest, ChargesDecideWhetherTheAbilityCanBeUsed) {
    struct Case {
        uint8_t maximum;
        uint8_t current;
        bool usable;
    };
    ability->StartCooldown();  // the cooldown is no part of it
    // A maximum of 0 means that the ability does not work with charges, so a current count of 0
    // does not block it. With a maximum of 2, at least one charge has to be left.
    for (const Case& c : {Case{0, 0, true}, Case{2, 0, false}, Case{2, 1, true}}) {
        ability->maximumCharges = c.maximum;
        ability->currentCharges = c.current;
        EXPECT_EQ(ability->CanBeUsed(), c.usable) << int(c.maximum) << "/" << int(c.current);
    }
    // The reverse of the check above: a finished cooldown does not make up for missing charges.
    ability->timeEndCooldown = 0.0f;
    ability->maximumCharges = 2;
    ability->currentCharges = 0;
    EXPECT_FALSE(ability->CanBeUsed());
}

TEST_F(ActorAbilityTest, ResetRefreshAndExpireEndTheTimersWithOrWithoutCallbacks) {
    ability->ResetCooldown();  // not cooling down: still reported
    EXPECT_EQ(probe.cooldowns.size(), 1u);

    ability->StartCooldown();
    // Refresh clears the cooldown silently, so the count stays at 1, whereas ResetCooldown below
    // clears it and reports.
    ability->Refresh();
    EXPECT_EQ(ability->timeEndCooldown, 0.0f);
    EXPECT_EQ(probe.cooldowns.size(), 1u);

    ability->StartCooldown();
    ability->ResetCooldown();
    EXPECT_EQ(ability->timeEndCooldown, 0.0f);
    EXPECT_EQ(probe.cooldowns.size(), 2u);
    // Three frames would have finished a cooldown of 5, so a timer still running after the reset
    // would show up as a third report.
    Frames(3);
    EXPECT_EQ(probe.cooldowns.size(), 2u);

    ability->Expire();  // nothing running
    EXPECT_TRUE(probe.durations.empty());
    ability->StartDuration();
    ability->Expire();
    // The first call ended the duration, so the second finds nothing running and does not report.
    ability->Expire();
    EXPECT_EQ(ability->timeEndDuration, 0.0f);
    EXPECT_EQ(probe.durations.size(), 1u);
}

TEST_F(ActorAbilityTest, CallbacksWithoutSubscribersAreSkipped) {
    // The fixture's probe does not watch this ability, so its finish events are raised with no
    // listener.
    auto* bare = world.CreateObject("Bare")->AddComponent<ProbeAbility>();
    bare->cooldown = 1.0f;
    bare->StartCooldown();
    bare->ResetCooldown();
    bare->StartDuration();
    bare->Expire();
    EXPECT_EQ(bare->timeEndCooldown, 0.0f);
}

// --- Caster, sound and casts ----------------------------------------------------------------

TEST_F(ActorAbilityTest, ConstructBindsTheCasterAndTheAbilitysOwnSound) {
    std::string error;
    // 80 samples at 8000 a second make a silent clip of 10 ms; the test needs its identity, not
    // its sound.
    auto clip = engine::AudioClip::Create("reload", 8000, 1, std::vector<int16_t>(80), error);
    ASSERT_NE(clip, nullptr) << error;

    auto* caster = actor_test::MakeActor(world, {});
    ability->Construct(caster);
    EXPECT_EQ(ability->Caster(), caster);
    // The ability's object has no audio source yet, and Construct accepts that and leaves the
    // reference empty.
    EXPECT_EQ(ability->soundFx.Get(), nullptr);
    ability->ChanceAudioClip(clip);  // no source: ignored

    auto* source = ability->Owner()->AddComponent<engine::AudioSource>();
    // Running Construct again picks up the source that was added in the meantime.
    ability->Construct(caster);
    EXPECT_EQ(ability->soundFx.Get(), source);
    ability->ChanceAudioClip(clip);
    EXPECT_EQ(source->Clip(), clip);
}

struct StopCastCase {
    // Used as the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    STATE start;       // of the caster
    bool withAbility;  // the caster's castingAbility is set
    // Puts an ST03 buff on the caster, which keeps it from acting.
    bool stunned;
    STATE state;  // of the caster afterwards
};

class AbilityStopCast : public testing::TestWithParam<StopCastCase> {};

TEST_P(AbilityStopCast, InterruptsACastingUnitThatCanActAndEndsTheSequence) {
    const StopCastCase& c = GetParam();
    engine::World world;
    FixtureUnit* unit = unit_test::MakeUnit(world);
    // The ability is placed below the unit, and after DispatchReady it has that unit as its caster
    // without a call to Construct here.
    engine::SceneObject* abilities = world.CreateObject("Abilities", unit->Owner());
    auto* ability = world.CreateObject("Probe", abilities)->AddComponent<ProbeAbility>();
    world.Step();
    unit->DispatchReady();
    ASSERT_EQ(ability->Caster(), unit);
    unit->Idle();
    if (c.stunned) {
        unit_test::IdBuff::ApplyOn(unit, "ST03");
    }
    if (c.start == STATE::MOVE) {
        unit->MoveToward(engine::Vec3{1.0f, 0.0f, 0.0f});
    } else {
        // A stunned unit still enters ABILITY here; what the buff prevents is the return to idle.
        // Passing null gives the state without an ability being cast.
        unit->StartCasting(c.withAbility ? ability : nullptr);
    }
    // Any value but 0 stands for a cast sequence under way. StopCast must set it back in every
    // row, also where the caster's state stays as it is.
    ability->transition = 2;
    ability->StopCast();
    EXPECT_EQ(ability->transition, 0);
    EXPECT_EQ(unit->State(), c.state);
}

// The caster goes idle when three things hold together: it is in ABILITY, it has a casting
// ability, and it can act. The first row meets them all and each of the others lacks one. The
// moving row does not read withAbility, because its unit is started by MoveToward.
INSTANTIATE_TEST_SUITE_P(
    Table, AbilityStopCast,
    testing::Values(StopCastCase{"CastingUnitGoesIdle", STATE::ABILITY, true, false, STATE::IDLE},
                    StopCastCase{"CasterThatCannotActStays", STATE::ABILITY, true, true,
                                 STATE::ABILITY},
                    StopCastCase{"AbilityStateWithoutAbilityIsNoCast", STATE::ABILITY, false, false,
                                 STATE::ABILITY},
                    StopCastCase{"MovingUnitIsLeftAlone", STATE::MOVE, true, false, STATE::MOVE}),
    [](const testing::TestParamInfo<StopCastCase>& p) { return p.param.name; });

TEST_F(ActorAbilityTest, StopCastOnACasterThatIsNoUnitIsAConfigurationError) {
    testing_support::LogCapture log;
    // This is a plain actor and not a unit, so there is no cast on it to interrupt.
    auto* caster = actor_test::MakeActor(world, {});
    ability->Construct(caster);
    ability->transition = 1;
    ability->StopCast();
    // The sequence is ended even though the caster is refused with an error.
    EXPECT_EQ(ability->transition, 0);
    EXPECT_THAT(log.Errors(), ElementsAre("Only units cast abilities"));

    ability->transition = 3;
    // FinishCast ends the sequence too, here from a later step and with the same caster.
    ability->FinishCast();
    EXPECT_EQ(ability->transition, 0);
}

// --- Passive abilities ----------------------------------------------------------------------

// A passive that counts how often it was taken up and given up.
class CountingPassive : public game::ActorPassiveAbilityBehaviour {
public:
    void Acquire() override {
        // The base version still has to run, so that the count is added to the normal behaviour
        // and does not replace it.
        ActorPassiveAbilityBehaviour::Acquire();
        ++acquired;
    }
    void Deacquire() override { ++deacquired; }
    int acquired = 0;
    int deacquired = 0;
};

class PassiveAbilityTest : public testing::Test {
protected:
    void SetUp() override {
        owner = actor_test::MakeActor(world, {});
        passive = world.CreateObject("Passive")->AddComponent<CountingPassive>();
        world.Step();
        passive->Construct(owner);
    }
    // Handlers on the owner for one event name.
    size_t HandlersFor(const std::string& name) const {
        // Counts the entries by name, so a hook installed twice shows up as 2.
        size_t count = 0;
        for (const auto& item : owner->Events().Items()) {
            count += item.name == name ? 1 : 0;
        }
        return count;
    }

    engine::World world;
    actor_test::FixtureActor* owner = nullptr;
    CountingPassive* passive = nullptr;
};

TEST_F(PassiveAbilityTest, ConstructAcquiresAndHooksTheOwnerOnce) {
    // Construct in SetUp has already taken the passive up, without any event from the owner.
    EXPECT_EQ(passive->acquired, 1);
    EXPECT_TRUE(passive->Registered());
    EXPECT_EQ(HandlersFor("Death"), 1u);
    EXPECT_EQ(HandlersFor("PassiveBroken"), 1u);
    EXPECT_EQ(HandlersFor("PassiveRestored"), 1u);

    owner->DispatchEvent("PassiveBroken");
    EXPECT_EQ(passive->deacquired, 1);
    owner->DispatchEvent("PassiveRestored");
    // One acquisition came from Construct and the second from the restore.
    EXPECT_EQ(passive->acquired, 2);
    EXPECT_EQ(HandlersFor("PassiveRestored"), 1u);  // the base hooks are not installed twice
}

TEST_F(PassiveAbilityTest, TheOwnersDeathGivesThePassiveUpOnceAndARestoreTakesItBack) {
    owner->DispatchEvent("Death");
    // The first death removed the passive's Death handler, so the second one does not reach it and
    // deacquired stays at 1.
    owner->DispatchEvent("Death");
    EXPECT_EQ(passive->deacquired, 1);
    EXPECT_EQ(HandlersFor("Death"), 0u);
    EXPECT_TRUE(passive->Registered());

    owner->DispatchEvent("PassiveRestored");
    EXPECT_EQ(passive->acquired, 2);
    // Taking the passive back does not install the Death hook again, while the hook for restores
    // is still there once.
    EXPECT_EQ(HandlersFor("Death"), 0u);
    EXPECT_EQ(HandlersFor("PassiveRestored"), 1u);
}

TEST_F(PassiveAbilityTest, ADestroyedPassiveLeavesNoHandlerOnItsOwner) {
    world.Destroy(passive->Owner());
    // The step lets the destruction go through before the owner's handlers are counted.
    world.Step();
    EXPECT_EQ(HandlersFor("Death"), 0u);
    EXPECT_EQ(HandlersFor("PassiveBroken"), 0u);
    EXPECT_EQ(HandlersFor("PassiveRestored"), 0u);
    owner->DispatchEvent("PassiveRestored");  // would reach a destroyed ability otherwise
}

}  // namespace
