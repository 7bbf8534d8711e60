/*
 * Checks the abilities of zombies: passives that answer damage and attack events, a timed
 * regeneration, and the cast bite, grab and rock throw. A test hangs one ability on a live zombie,
 * sets its numbers by hand, then dispatches an event or starts a cast and reads hit points and
 * buffs. Chance is made repeatable by seeding the world's generator right before the roll. The
 * regeneration is also run as a pair, one asleep between heals and one kept awake, which must
 * agree frame by frame. Unless a test sets another step, a frame is an eighth of a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/IronHideAbilityBehaviour.h"
#include "game/abilities/LifeDrainAbilityBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/abilities/PoisonousClawAbilityBehaviour.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/abilities/RottenFleshAbilityBehaviour.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/abilities/ZombieRegenerationAbilityBehaviour.h"
#include "game/actor/UnitFixtures.h"
#include "game/core/ActorAttackEventData.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/zombies/ZombieFixtures.h"

namespace {

using namespace zombie_test;
using game::DamageType;

// A living ground enemy of the zombies: the unit fixture on the player's side, with its
// contact box on the actor layer.
unit_test::FixtureUnit* MakeVictim(engine::World& world, const std::string& name, Vec3 at,
                                   float hitPoint = 500.0f, uint8_t level = 3) {
    // Health, position and level vary by test because damage, reach and the grab's strength depend
    // on them.
    auto* unit = unit_test::MakeUnit(world, {.name = name, .hitPoint = hitPoint});
    unit->Owner()->SetLocalPosition(at);
    auto* record = unit->Owner()->FindComponent<game::UnitAttribute>();
    record->ownerId = "player-1";
    // Replaces the whole flag set, so the victim counts as a ground target and nothing else from
    // this field.
    record->targetFlag = game::TargetCategory::FLAGS::GROUND;
    record->level = level;
    engine::SceneObject* contact = unit->Owner()->FindChild("BoxContact");
    // The landing rock looks for its victims by their boxes on this layer.
    contact->SetLayer(engine::PhysicsLayers::ACTOR);
    return unit;
}

class EnemyAbilityTest : public ZombieTest {
protected:
    // Counts the handlers registered under one event name, which shows whether an ability has
    // hooked itself up or let go again.
    static size_t Hooks(const game::ActorBehaviour& actor, const std::string& event) {
        size_t n = 0;
        for (const auto& item : actor.Events().Items()) {
            n += item.name == event ? 1 : 0;
        }
        return n;
    }
    // Hangs the ability on a new object below the zombie's "Abilities" node, so the zombie needs
    // that child already.
    template <class A>
    A* Give(PlainZombie* zombie, const char* name = "Skill") {
        engine::SceneObject* node =
            world.CreateObject(name, zombie->Owner()->FindChild("Abilities"));
        return node->AddComponent<A>();
    }
    // A zombie that carries ability A, made live with it.
    template <class A>
    A* ZombieWith(PlainZombie*& zombie, ZombieSetup setup = {}) {
        // The ability is added before the first frames run, so the zombie comes to life with it.
        // Values a test sets on the returned ability come after that start; what was already
        // planned from the old values, such as the regeneration's interval, has to be restarted by
        // hand.
        zombie = MakeZombie<PlainZombie>(world, setup);
        A* ability = Give<A>(zombie);
        Frames(2);
        zombie->RefreshStatus();
        zombie->Idle();
        return ability;
    }
    // The draw the next percent roll will make.
    uint8_t NextDraw() {
        // Rolls on a copy, so the world's own generator stays where it is and its next roll gives
        // this same number.
        engine::Random copy = world.Rng();
        return static_cast<uint8_t>(copy.Range(0, 100));
    }
};

// --- Passives -------------------------------------------------------------------------------

struct ChanceCase {
    // Narrowed to uint8_t in the test, so values have to stay within 0 to 255.
    int chance;
    uint64_t seed;
};

class PoisonousClawChance : public EnemyAbilityTest,
                            public testing::WithParamInterface<ChanceCase> {};

TEST_P(PoisonousClawChance, PoisonsWhenTheChanceIsAtLeastTheDraw) {
    PlainZombie* zombie = nullptr;
    auto* claw = ZombieWith<game::Enemy01::PoisonousClawAbilityBehaviour>(zombie);
    claw->chanceToPoison = static_cast<uint8_t>(GetParam().chance);
    claw->duration = 3.0f;
    auto* victim = MakeVictim(world, "hero", {-0.4f, 0.0f, 0.0f});
    Frames(2);
    // Seeding comes after the frames, so nothing drawn while the zombie and the victim settle can
    // shift the roll. Between here and the event no frame may run, or the peeked draw would no
    // longer be the one the claw gets.
    world.Rng().Seed(GetParam().seed);
    const uint8_t draw = NextDraw();
    auto damage = game::ActorDamageEventData::CreateAttack(zombie, victim, 10.0f);
    // The attack event carries the damage event inside it; the claw answers the attack, and the
    // zombie needs no real swing.
    auto attack = game::ActorAttackEventData::CreateMelee(zombie, victim, damage);
    zombie->DispatchEvent("AttackHit", *attack);
    const bool poisoned =
        game::ActorBuffBehaviour::ActiveOn<game::PoisonStatusBehaviour>(victim) != nullptr;
    // The comparison includes equality: a chance of 30 poisons on a draw of 30 and fails on 31.
    // The cast to int makes the message show a number, where a uint8_t would print as a character.
    EXPECT_EQ(poisoned, GetParam().chance >= draw) << "draw " << int(draw);
}

// Chance 255 lies above the whole range of the roll, so it poisons whatever is drawn; chance 0
// does so on a draw of 0 alone.
INSTANTIATE_TEST_SUITE_P(Draws, PoisonousClawChance,
                         testing::Values(ChanceCase{0, 1}, ChanceCase{0, 2}, ChanceCase{0, 3},
                                         ChanceCase{30, 1}, ChanceCase{30, 2}, ChanceCase{30, 7},
                                         ChanceCase{99, 4}, ChanceCase{255, 5}));

TEST_F(EnemyAbilityTest, APoisonousClawWithChanceZeroStillPoisonsOnADrawOfZero) {
    uint64_t seed = 1;
    // Tries seeds from 1 upward until one opens with a draw of 0. Searching for it keeps the test
    // independent of which numbers a given seed produces.
    for (;; ++seed) {
        engine::Random probe(seed);
        if (probe.Range(0, 100) == 0) {
            break;
        }
    }
    PlainZombie* zombie = nullptr;
    auto* claw = ZombieWith<game::Enemy01::PoisonousClawAbilityBehaviour>(zombie);
    claw->chanceToPoison = 0;
    claw->duration = 3.0f;
    auto* victim = MakeVictim(world, "hero", {-0.4f, 0.0f, 0.0f});
    Frames(2);
    // Reseeds with the seed found above, so the claw's roll is the generator's first draw, the 0
    // seen by the probe.
    world.Rng().Seed(seed);
    auto damage = game::ActorDamageEventData::CreateAttack(zombie, victim, 10.0f);
    auto attack = game::ActorAttackEventData::CreateMelee(zombie, victim, damage);
    zombie->DispatchEvent("AttackHit", *attack);
    EXPECT_NE(game::ActorBuffBehaviour::ActiveOn<game::PoisonStatusBehaviour>(victim), nullptr);
}

TEST_F(EnemyAbilityTest, RottenFleshSoftensOnlyMeleeBlows) {
    PlainZombie* zombie = nullptr;
    auto* flesh = ZombieWith<game::Enemy01::RottenFleshAbilityBehaviour>(zombie);
    // A chance of 255 makes the block certain, which leaves the damage type as the one thing that
    // decides.
    flesh->chanceToBlock = 255;
    flesh->damageReduction = 0.4f;
    auto shot = game::ActorDamageEventData::CreateAttack(nullptr, zombie, 100.0f);
    zombie->DispatchEvent("TakeDamage", *shot);
    EXPECT_FLOAT_EQ(Hp(zombie), 100.0f);
    auto blade = game::ActorDamageEventData::CreateAttack(nullptr, zombie, 100.0f);
    // Adds the melee flag to the type the blow already has. The shot without it takes the full
    // 100, from 200 to 100; the blade loses 40 percent and takes 60, leaving 40.
    blade->ChangeDamageType(blade->DamageType().Append(DamageType::FLAGS::MELEE));
    zombie->DispatchEvent("TakeDamage", *blade);
    EXPECT_FLOAT_EQ(Hp(zombie), 40.0f);
}

struct IronCase {
    float health;  // of 1000
    bool periodic;
    // Health lost to a blow of 100 after the reduction.
    float lost;
};

class IronHide : public EnemyAbilityTest, public testing::WithParamInterface<IronCase> {};

TEST_P(IronHide, ReducesEveryBlowMoreBelowTheThreshold) {
    PlainZombie* zombie = nullptr;
    auto* hide = ZombieWith<game::Enemy02::IronHideAbilityBehaviour>(zombie, {.hitPoint = 1000.0f});
    hide->enhanceThreshold = 0.3f;
    hide->damageReduction = 0.2f;
    hide->damageReductionEnhanced = 0.5f;
    // Written straight into the record, so the zombie stands at the wanted share of its 1000
    // points without having taken a blow.
    zombie->ZombieRecord()->hitPoint = GetParam().health;
    auto hit = GetParam().periodic
                   ? game::ActorDamageEventData::CreateSkillPeriodic(nullptr, zombie, 100.0f)
                   : game::ActorDamageEventData::CreateAttack(nullptr, zombie, 100.0f);
    zombie->DispatchEvent("TakeDamage", *hit);
    EXPECT_FLOAT_EQ(Hp(zombie), GetParam().health - GetParam().lost);
}

// The threshold counts as below: 310 of 1000 is 31 percent and gets the plain 20 percent off,
// losing 80, while 300 is exactly 30 percent and gets the enhanced 50. The periodic rows show that
// damage over time is reduced the same way.
INSTANTIATE_TEST_SUITE_P(Health, IronHide,
                         testing::Values(IronCase{310, false, 80}, IronCase{300, false, 50},
                                         IronCase{1000, true, 80}, IronCase{200, true, 50}));

TEST_F(EnemyAbilityTest, LifeDrainHealsAShareOfBasicAttacksOnly) {
    PlainZombie* zombie = nullptr;
    auto* drain = ZombieWith<game::Enemy02::LifeDrainAbilityBehaviour>(zombie);
    drain->healAmount = 0.25f;
    // Leaves room to heal, since a zombie at full health could not show the gain.
    zombie->ZombieRecord()->hitPoint = 100.0f;
    auto strike = game::ActorDamageEventData::CreateAttack(zombie, nullptr, 40.0f);
    zombie->DispatchEvent("DealtDamage", *strike);
    // A quarter of the 40 dealt is 10, so health goes from 100 to 110.
    EXPECT_FLOAT_EQ(Hp(zombie), 110.0f);
    auto skill = game::ActorDamageEventData::CreateSkill(zombie, nullptr, 40.0f);
    zombie->DispatchEvent("DealtDamage", *skill);
    EXPECT_FLOAT_EQ(Hp(zombie), 110.0f);
    // The same basic strike is sent again under a bleed, and the heal drops from 10 to 5.
    game::BleedStatusBehaviour::ApplyOn(nullptr, zombie, 5.0f);
    zombie->DispatchEvent("DealtDamage", *strike);
    EXPECT_FLOAT_EQ(Hp(zombie), 115.0f) << "halved while bleeding";
}

// Health before the interval ends and right after it.
struct RegenCase {
    float health;
    float after;
};

class ZombieRegeneration : public EnemyAbilityTest, public testing::WithParamInterface<RegenCase> {};

TEST_P(ZombieRegeneration, HealsOnlyWhenAWholeHealIsMissing) {
    PlainZombie* zombie = nullptr;
    auto* regen = ZombieWith<game::Enemy01::ZombieRegenerationAbilityBehaviour>(
        zombie, {.hitPoint = 200.0f});
    regen->regenerationAmount = 5.0f;
    regen->regenerationInterval = 2.0f;
    regen->Acquire();  // restarts the interval with the values above
    zombie->ZombieRecord()->hitPoint = GetParam().health;
    // Fifteen frames are 1.875 s, the sixteenth completes the two seconds; checking on both sides
    // pins the heal to that frame.
    Frames(15);
    EXPECT_FLOAT_EQ(Hp(zombie), GetParam().health) << "not before two seconds";
    Frames(1);
    EXPECT_FLOAT_EQ(Hp(zombie), GetParam().after);
}

// The heal here is 10 points. At 195 of 200 only 5 are missing, so nothing happens; at 190 exactly
// 10 are missing and the heal fills them.
INSTANTIATE_TEST_SUITE_P(Health, ZombieRegeneration,
                         testing::Values(RegenCase{195, 195}, RegenCase{190, 200},
                                         RegenCase{100, 110}));

// Between heals the regeneration sleeps out of the ticks. A twin kept awake by a running
// duration counts every frame as a ticking one does: both must heal in the same frames and
// show the same interval after every frame and to behaviours ticking ahead of and behind them,
// whatever happens to them meanwhile, between frames or from inside the tick walk.
using Regen = game::Enemy01::ZombieRegenerationAbilityBehaviour;

// Where a case's meddling runs: after the frame, or in the walk ahead of or behind the twins.
enum class Meddler { AFTER_FRAME, AHEAD, BEHIND };

struct RegenTwinCase {
    const char* name;
    // Length of a frame in seconds at the start; the meddling may change it later.
    float step;
    float interval;
    int frames;
    // Done to both abilities (with their zombies) in the given frame.
    std::function<void(int frame, engine::World&, Regen&, PlainZombie&)> meanwhile;
    // The default applies to rows that name no place, so their meddling runs between frames.
    Meddler from = Meddler::AFTER_FRAME;
};

void PrintTo(const RegenTwinCase& c, std::ostream* os) { *os << c.name; }

// Runs a call in its place in the tick walk.
class WalkProbe : public engine::Behaviour {
public:
    // May be empty, and is while the twins are being set up.
    std::function<void()> onTick;

protected:
    void Tick() override {
        // The probe ahead already ticks during the frames that ZombieWith runs, before its call is
        // set; calling an empty std::function would throw.
        if (onTick) onTick();
    }
};

class RegenerationAsleep : public EnemyAbilityTest,
                           public testing::WithParamInterface<RegenTwinCase> {};

TEST_P(RegenerationAsleep, HealsInTheFramesAnAwakeOneDoes) {
    const RegenTwinCase& c = GetParam();
    world.Time().SetFixedStep(c.step);
    // Created before the twins, while its counterpart is created after them, so that one ticks
    // ahead of both and the other behind both. Moving either creation changes what the case tests.
    auto* ahead = world.CreateObject("ahead")->AddComponent<WalkProbe>();
    PlainZombie* sleeper = nullptr;
    PlainZombie* awake = nullptr;
    Regen* regens[] = {ZombieWith<Regen>(sleeper, {.hitPoint = 200.0f}),
                       ZombieWith<Regen>(awake, {.hitPoint = 200.0f})};
    auto* behind = world.CreateObject("behind")->AddComponent<WalkProbe>();
    PlainZombie* zombies[] = {sleeper, awake};
    for (int i = 0; i < 2; ++i) {
        regens[i]->regenerationAmount = 5.0f;
        regens[i]->regenerationInterval = c.interval;
        // The sleeper was made first and has lived through the frames that set up the other
        // zombie. Acquiring both again here, after the values are set, starts the two intervals
        // together.
        regens[i]->Acquire();
        zombies[i]->ZombieRecord()->hitPoint = 100.0f;
    }
    // A duration that ends far beyond the longest run, about 77 s, keeps this twin ticking and
    // makes it the yardstick.
    regens[1]->timeEndDuration = 1e9f;
    // Declared outside the loop because the probes read it from inside the tick walk and need the
    // number of the frame under way.
    int frame = 0;
    std::vector<std::string> mismatches;
    // Meddles first and compares afterwards, so a difference caused by the meddling shows at the
    // same spot. Mismatches are collected because a failing ASSERT would leave just this lambda
    // and let the test run on.
    auto meddleAndCompare = [&](Meddler here) {
        if (c.from == here) {
            // Changes to the world run twice per frame, once for each twin, so a meddler has to
            // set such values outright and not adjust them step by step.
            for (int i = 0; i < 2; ++i) {
                c.meanwhile(frame, world, *regens[i], *zombies[i]);
            }
        }
        if (regens[0]->TimeInterval() != regens[1]->TimeInterval()) {
            mismatches.push_back("frame " + std::to_string(frame) + " in the walk");
        }
    };
    // Each probe calls the shared lambda with its own place; the meddling runs only where the case
    // asks for it, the comparison in all places.
    ahead->onTick = [&] { meddleAndCompare(Meddler::AHEAD); };
    behind->onTick = [&] { meddleAndCompare(Meddler::BEHIND); };
    int framesAsleep = 0;
    for (frame = 1; frame <= c.frames; ++frame) {
        world.Step();
        // Sampled after the step and before any meddling between frames, which might wake the
        // sleeper.
        framesAsleep += regens[0]->TicksAsleep() ? 1 : 0;
        meddleAndCompare(Meddler::AFTER_FRAME);
        // Exact equality, with no tolerance: sleeping through frames must give the very number
        // that counting them one by one gives.
        ASSERT_EQ(Hp(sleeper), Hp(awake)) << "frame " << frame;
        ASSERT_EQ(regens[0]->TimeInterval(), regens[1]->TimeInterval()) << "frame " << frame;
    }
    // Comparing with an empty list makes a failure print the frames that differed.
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    // Without a heal the twins could agree by doing nothing at all.
    EXPECT_GT(Hp(sleeper), 100.0f) << "the case heals at least once";
    EXPECT_FALSE(regens[1]->TicksAsleep());
    // With an interval of two frames or less there is hardly a frame to sleep through, so the
    // check is skipped: 0.02 s against 0.033 s at sixty frames a second.
    if (c.interval > 2.0f * c.step) {
        EXPECT_GT(framesAsleep, c.frames / 4) << "the sleeper slept";
    }
}

void NoMeddling(int, engine::World&, Regen&, PlainZombie&) {}

// Slow from frame 30, standing still from 150 to 200, then back to normal speed. A wake-up worked
// out at one speed is wrong at the next, so the sleeper has to follow each change.
void SlowMotionAndPause(int frame, engine::World& w, Regen&, PlainZombie&) {
    if (frame == 30) w.Time().SetTimeScale(0.3f);
    if (frame == 150) w.Time().SetTimeScale(0.0f);
    if (frame == 200) w.Time().SetTimeScale(1.0f);
}

// Frames grow from 1/60 s to 1/24 s and shrink back, so the number of frames until the next heal
// changes in the middle of a wait.
void FrameRateChanged(int frame, engine::World& w, Regen&, PlainZombie&) {
    if (frame == 50) w.Time().SetFixedStep(1.0f / 24.0f);
    if (frame == 130) w.Time().SetFixedStep(1.0f / 60.0f);
}

// Off for 90 frames, or 1.5 s, which is longer than the one-second interval of these cases, so a
// heal would fall due in the meantime.
void DisabledAWhile(int frame, engine::World&, Regen& r, PlainZombie&) {
    if (frame == 40) r.Owner()->SetActive(false);
    if (frame == 130) r.Owner()->SetActive(true);
}

// At steps of 0.125 s frame 10 lies 1.25 s into the interval of 2 s, so the ability is given up in
// mid-wait and taken up again 27 frames later.
void GivenUpAndTakenUp(int frame, engine::World&, Regen& r, PlainZombie&) {
    if (frame == 10) r.Deacquire();
    if (frame == 37) r.Acquire();
}

// Starts a half-second cooldown at frame 70, shortly after the first second is over, so a second
// timer runs within the wait for the next heal.
void CooldownStarted(int frame, engine::World&, Regen& r, PlainZombie&) {
    if (frame == 70) {
        r.cooldown = 0.5f;
        r.StartCooldown();
    }
}

// LongerThanOnePlan needs its 4600 frames because 75 s at sixty frames a second are 4500.
// Disabling, giving up and the cooldown appear three times, since a change made in the walk
// reaches the twins before or after their own tick of that frame.
const RegenTwinCase kRegenTwinCases[] = {
    {"Plain", 1.0f / 60.0f, 3.0f, 800, NoMeddling},
    {"ShorterThanTwoFrames", 1.0f / 60.0f, 0.02f, 60, NoMeddling},
    {"LongerThanOnePlan", 1.0f / 60.0f, 75.0f, 4600, NoMeddling},
    {"SlowMotionAndPause", 1.0f / 60.0f, 1.0f, 500, SlowMotionAndPause},
    {"FrameRateChanged", 1.0f / 60.0f, 1.0f, 300, FrameRateChanged},
    {"Disabled", 1.0f / 60.0f, 1.0f, 400, DisabledAWhile},
    {"DisabledAheadInTheWalk", 1.0f / 60.0f, 1.0f, 400, DisabledAWhile, Meddler::AHEAD},
    {"DisabledBehindInTheWalk", 1.0f / 60.0f, 1.0f, 400, DisabledAWhile, Meddler::BEHIND},
    {"GivenUpAndTakenUp", 0.125f, 2.0f, 120, GivenUpAndTakenUp},
    {"GivenUpAheadInTheWalk", 0.125f, 2.0f, 120, GivenUpAndTakenUp, Meddler::AHEAD},
    {"GivenUpBehindInTheWalk", 0.125f, 2.0f, 120, GivenUpAndTakenUp, Meddler::BEHIND},
    {"CooldownStarted", 1.0f / 60.0f, 1.0f, 400, CooldownStarted},
    {"CooldownStartedAheadInTheWalk", 1.0f / 60.0f, 1.0f, 400, CooldownStarted, Meddler::AHEAD},
    {"CooldownStartedBehindInTheWalk", 1.0f / 60.0f, 1.0f, 400, CooldownStarted,
     Meddler::BEHIND},
};

INSTANTIATE_TEST_SUITE_P(Twins, RegenerationAsleep, testing::ValuesIn(kRegenTwinCases),
                         [](const testing::TestParamInfo<RegenTwinCase>& p) { return std::string(p.param.name); });

TEST_F(EnemyAbilityTest, PassivesLetGoWhenTheZombieDies) {
    PlainZombie* zombie = nullptr;
    auto* hide = ZombieWith<game::Enemy02::IronHideAbilityBehaviour>(zombie);
    hide->damageReduction = 0.5f;
    // The single handler is the ability's own, so the zero after death shows that the ability took
    // it off.
    EXPECT_EQ(Hooks(*zombie, "DamageBeforeReduction"), 1u);
    // Health goes to zero before Die, so the zombie is dead by its record as well.
    zombie->ZombieRecord()->hitPoint = 0.0f;
    zombie->Die();
    Frames(1);
    EXPECT_EQ(Hooks(*zombie, "DamageBeforeReduction"), 0u);
}

// --- The bite -------------------------------------------------------------------------------

class ViciousBite : public EnemyAbilityTest {
protected:
    // The casting time of 0.25 s is two frames. Both damage values are 30, so the bite costs
    // exactly 30, and the cooldown of 8 s outlasts these tests, so no second bite can blur the
    // count.
    game::Enemy01::ViciousBiteAbilityBehaviour* Bite(PlainZombie*& zombie) {
        auto* bite = ZombieWith<game::Enemy01::ViciousBiteAbilityBehaviour>(zombie);
        bite->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
        bite->castAnimation = "cast";
        bite->castingTime = 0.25f;
        bite->channelTime = 1.0f;
        bite->cooldown = 8.0f;
        bite->duration = 4.0f;
        bite->biteDamage = {30.0f, 30.0f};
        return bite;
    }
};

TEST_F(ViciousBite, LandsAtTheFirstCueAfterTheCastAndLeavesABleed) {
    PlainZombie* zombie = nullptr;
    auto* bite = Bite(zombie);
    auto* victim = MakeVictim(world, "hero", {-0.4f, 0.0f, 0.0f});
    Frames(2);
    zombie->CastAbility(bite, victim);
    Frames(2);  // wind-up of 0.25 s: the cast call
    // The cooldown already runs at the cast call although the victim is still unhurt; the damage
    // waits for the animation's cue.
    EXPECT_TRUE(bite->InCooldown());
    EXPECT_FLOAT_EQ(victim->Attribute()->hitPoint, 500.0f);
    Frames(2);  // the cue at 0.5 s of the cast animation
    EXPECT_FLOAT_EQ(victim->Attribute()->hitPoint, 470.0f);
    EXPECT_NE(game::ActorBuffBehaviour::ActiveOn<game::BleedStatusBehaviour>(victim), nullptr);
    Frames(4);  // the next pass of the cue in the repeated cast pose lands nothing
    EXPECT_FLOAT_EQ(victim->Attribute()->hitPoint, 470.0f);
}

TEST_F(ViciousBite, ALethalBiteLeavesNoBleed) {
    PlainZombie* zombie = nullptr;
    auto* bite = Bite(zombie);
    // With 20 points the victim cannot survive the bite of 30.
    auto* victim = MakeVictim(world, "hero", {-0.4f, 0.0f, 0.0f}, 20.0f);
    Frames(2);
    zombie->CastAbility(bite, victim);
    // Two frames of wind-up and two more up to the cue.
    Frames(4);
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_EQ(game::ActorBuffBehaviour::ActiveOn<game::BleedStatusBehaviour>(victim), nullptr);
}

// --- The grab -------------------------------------------------------------------------------

TEST_F(EnemyAbilityTest, StraggleHoldsAndClawsEachSecondByTheTargetsLevel) {
    PlainZombie* zombie = nullptr;
    auto* grab = ZombieWith<game::Enemy01::StraggleAbilityBehaviour>(zombie);
    grab->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    grab->castAnimation = "cast";
    grab->castingTime = game::ActorAbilityBehaviour::CAST_AT_ONCE;
    // Longer than the three seconds the victim lasts, so it is the death and not the time that
    // ends the clawing.
    grab->duration = 5.0f;
    grab->baseDamage = 10.0f;
    grab->incrementDamage = 2.0f;
    auto* victim = MakeVictim(world, "hero", {-0.4f, 0.0f, 0.0f}, 40.0f, 3);
    Frames(2);
    zombie->CastAbility(grab, victim);
    // Worked out at the cast from the target's level: 10 + 2 × 3 = 16. With 40 points the victim
    // then stands at 24, at 8, and falls to the third claw.
    EXPECT_FLOAT_EQ(grab->damagePerSecond, 16.0f);
    EXPECT_NE(game::ActorBuffBehaviour::ActiveOn<game::ImmobilizeStatusBehaviour>(victim), nullptr);
    Frames(8);
    EXPECT_FLOAT_EQ(victim->Attribute()->hitPoint, 24.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(victim->Attribute()->hitPoint, 8.0f);
    Frames(8);
    EXPECT_FALSE(victim->IsAlive());
    Frames(1);
    EXPECT_EQ(grab->transition, 0) << "the clawing stops with the target";
}

// The grab with its rest in view.
class WatchedGrab : public game::Enemy01::StraggleAbilityBehaviour {
public:
    bool Resting() const { return TicksAsleep(); }
};

// Between casts the grab rests out of the ticks; a cooldown shorter than the clawing must not
// put it to rest while it still claws, and a new cast wakes it.
TEST_F(EnemyAbilityTest, TheGrabRestsBetweenCastsButNeverWhileItClaws) {
    PlainZombie* zombie = nullptr;
    auto* grab = ZombieWith<WatchedGrab>(zombie);
    grab->castType = game::ActorAbilityBehaviour::CAST_TYPE::UNIT_TARGET;
    grab->castingTime = game::ActorAbilityBehaviour::CAST_AT_ONCE;
    // Two frames, so the cooldown is over long before the first claw lands.
    grab->cooldown = 0.25f;
    grab->duration = 2.0f;  // over before the first victim falls
    grab->baseDamage = 10.0f;
    auto* first = MakeVictim(world, "first", {-0.4f, 0.0f, 0.0f}, 25.0f, 0);
    // One idle frame is enough for the grab to go to rest.
    Frames(1);
    EXPECT_TRUE(grab->Resting()) << "no cast yet";
    zombie->CastAbility(grab, first);
    EXPECT_FALSE(grab->Resting());
    Frames(8);
    EXPECT_FALSE(grab->InCooldown());
    EXPECT_FLOAT_EQ(first->Attribute()->hitPoint, 15.0f) << "one claw after a second";
    EXPECT_FALSE(grab->Resting()) << "the cooldown is over, the clawing is not";
    // Claws of 10 at level 0 take the 25 points to 15, 5 and then death, at one, two and three
    // seconds. The third lands although the duration was two seconds, so the clawing runs on until
    // the target falls.
    Frames(16);
    EXPECT_FALSE(first->IsAlive());
    Frames(1);
    EXPECT_EQ(grab->transition, 0) << "the clawing stops with the target";
    // The sequence has ended one frame after the death, and the rest is checked one frame after
    // that.
    Frames(1);
    EXPECT_TRUE(grab->Resting());

    auto* second = MakeVictim(world, "second", {-0.4f, 0.5f, 0.0f}, 25.0f, 0);
    Frames(1);
    zombie->CastAbility(grab, second);
    Frames(8);
    EXPECT_FLOAT_EQ(second->Attribute()->hitPoint, 15.0f) << "the rested grab claws again";
}

// --- The rock -------------------------------------------------------------------------------

TEST_F(EnemyAbilityTest, TheRocksArcRisesWithTheShareOfTheRange) {
    PlainZombie* zombie = nullptr;
    auto* rock = ZombieWith<game::Enemy02::PowerThrowAbilityBehaviour>(
        zombie, {.position = {6.5f, 0.0f, 0.0f}});
    rock->castRange = 8.0f;
    // "off_fire" stands 0.5 left of the zombie and 0.6 up: a hero 6 units from the launch.
    auto* hero = MakeVictim(world, "hero", {0.0f, 0.0f, 0.0f});
    Frames(1);
    // These targets are checked on an ability whose target field the test has not set.
    EXPECT_EQ(rock->allowedTargets, (game::TargetCategory{game::TargetCategory::FLAGS::GROUND,
                                                          game::TargetCategory::FLAGS::ENEMY,
                                                          game::TargetCategory::FLAGS::ALIVE}));
    const game::ProjectileAttribute::BuildData data = rock->MakeBuildData(*hero);
    // Stops here on another count, since the points are read by index below.
    ASSERT_EQ(data.flyCurve.PointCount(), 3);
    EXPECT_NEAR(data.flyCurve.Points()[0].y, 0.6f, 1e-5f);
    // The middle point is the launch height of 0.6, plus the share of the range, 6 / 8 = 0.75,
    // plus a fixed 0.5, which makes 1.85. A hero further away raises the arc.
    EXPECT_NEAR(data.flyCurve.Points()[1].y, 0.6f + 0.75f + 0.5f, 1e-5f);
    EXPECT_NEAR(data.flyCurve.Points()[2].y, 0.0f, 1e-5f);
    EXPECT_EQ(data.type, 1);
    EXPECT_EQ(data.profile, static_cast<int32_t>(game::ProjectilePool::PROFILE::ROCK));
    // The rock in flight is given no targets of its own; the ability deals the harm on landing.
    EXPECT_EQ(data.targetAllowed, game::TargetCategory::NONE);
    EXPECT_NEAR(data.angle, 3.14159265f, 1e-5f) << "thrown to the left";
    EXPECT_FLOAT_EQ(data.position.x, 6.0f);
    // The height of the launch travels in z, while x carries the place along the ground.
    EXPECT_FLOAT_EQ(data.position.z, 0.6f);
}

TEST_F(EnemyAbilityTest, ALandingRockHurtsAndStunsEveryEnemyInItsBox) {
    PlainZombie* zombie = nullptr;
    auto* rock = ZombieWith<game::Enemy02::PowerThrowAbilityBehaviour>(zombie);
    rock->areaOfEffect = 1.2f;
    rock->throwDamage = 60.0f;
    // The stone lies on "near", 0.5 away from "edge" and 1.5 away from "far", which the area of
    // 1.2 does not reach.
    auto* near = MakeVictim(world, "near", {-3.0f, 0.0f, 0.0f});
    auto* edge = MakeVictim(world, "edge", {-2.5f, 0.2f, 0.0f}, 40.0f);
    auto* far = MakeVictim(world, "far", {-1.5f, 0.0f, 0.0f});
    // The body box on the actor layer too: the rock must still hit "near" once.
    near->Owner()->Find("Skeleton/BoxBody")->SetLayer(engine::PhysicsLayers::ACTOR);
    engine::SceneObject* stone = world.CreateObject("Rock");
    stone->SetLocalPosition({-3.0f, 0.0f, 0.0f});
    // The handler takes the place of the landing from this projectile, so a bare object at the
    // right spot stands in for a real throw.
    auto* projectile = stone->AddComponent<game::ProjectileBehaviour>();
    Frames(2);
    // The event itself carries zero damage and the projectile as its value; the 60 points come
    // from the ability's throwDamage.
    auto landing = game::ActorDamageEventData::Create(zombie, nullptr, 0.0f,
                                                      game::EventValue(projectile));
    rock->HitContactHandler(*landing);
    EXPECT_FLOAT_EQ(near->Attribute()->hitPoint, 440.0f);
    EXPECT_NE(game::ActorBuffBehaviour::ActiveOn<game::StunStatusBehaviour>(near), nullptr);
    // The 60 points exceed the 40 of "edge", and a victim killed by the blow gets no stun, whereas
    // "near" drops from 500 to 440 and is stunned.
    EXPECT_FALSE(edge->IsAlive());
    EXPECT_EQ(game::ActorBuffBehaviour::ActiveOn<game::StunStatusBehaviour>(edge), nullptr);
    EXPECT_FLOAT_EQ(far->Attribute()->hitPoint, 500.0f);
}

}  // namespace
