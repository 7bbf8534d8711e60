/*
 * Checks what each status and buff shows and when it lets go of it, driven by one table that pairs
 * an ApplyOn call with the expected id, object name and looping effect. StatusLooks runs its two
 * tests once per row: one follows the effect until the buff times out, the other destroys the unit
 * first. The last test puts the whole table on one unit and kills it. All three step the world by
 * frames, then read the shared effect pool to see whether the borrowed effects came back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StatusFixtures.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/abilities/TauntBuffBehaviour.h"

namespace {

using namespace status_test;
using game::ActorBehaviour;
using game::ActorBuffBehaviour;

using Factory = std::function<ActorBuffBehaviour*(ActorBehaviour* caster, ActorBehaviour* target)>;

// Every status and buff, applied for five seconds, with the id it carries, the object it
// lives on and the looping effect it shows while it lasts (NONE: no effect of its own).
struct Look {
    const char* id;
    const char* objectName;
    // ApplyOn takes different arguments in each behaviour; the wrapper gives them one shape, and
    // rows that need no caster leave it unnamed.
    Factory apply;
    PROFILE profile;
    const char* animation;
    float boneHeight;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its id instead of
// dumping the bytes of the struct.
void PrintTo(const Look& look, std::ostream* os) {
    *os << look.id;
}

const Look kLooks[] = {
    {"ST01", "StatusKnock",
     [](auto*, auto* t) { return game::KnockStatusBehaviour::ApplyOn(t, 1, 5.0f); }, PROFILE::NONE,
     "", 0.0f},
    {"ST02", "StatusKnock",
     [](auto*, auto* t) { return game::ImmobilizeStatusBehaviour::ApplyOn(t, 5.0f); },
     PROFILE::NONE, "", 0.0f},
    {"ST03", "StatusStun",
     [](auto*, auto* t) { return game::StunStatusBehaviour::ApplyOn(t, 1, 5.0f); }, PROFILE::STUN,
     "stun_zombie", 1.2f},
    {"ST12", "StatusBleed",
     [](auto* c, auto* t) { return game::BleedStatusBehaviour::ApplyOn(c, t, 5.0f); },
     PROFILE::BUFF_DOWN, "eff_down_mc", 0.1f},
    {"ST13", "StatusPoison",
     [](auto* c, auto* t) { return game::PoisonStatusBehaviour::ApplyOn(c, t, 5.0f); },
     PROFILE::TOXIC, "infected_001", 0.6f},
    {"BF00", "BuffTaunt",
     [](auto*, auto* t) { return game::TauntBuffBehaviour::ApplyOn(t, 0.4f, 5.0f); },
     PROFILE::BUFF_UP, "eff_buff_mc", 0.6f},
    {"BF05", "BuffAndrenalineRush",
     [](auto*, auto* t) {
         // The duration follows the target directly here, while the taunt and heal rows pass it
         // last.
         return game::AndrenalineRushBuffBehaviour::ApplyOn(t, 5.0f, 0.5f, 0.5f);
     },
     PROFILE::BRAK_AURA, "mc01_skill_3_aura", 0.6f},
    {"BF06", "BuffAndrenalineRushNegative",
     [](auto*, auto* t) {
         return game::AndrenalineRushDeBuffBehaviour::ApplyOn(t, 5.0f, -0.5f, -0.5f);
     },
     PROFILE::BUFF_DOWN, "eff_down_mc", 0.6f},
    {"BFHE", "BuffHeal",
     [](auto* c, auto* t) { return game::HealBuffBehaviour::ApplyOn(c, t, 12.0f, 5.0f); },
     PROFILE::NONE, "", 0.0f},
};

class StatusLooks : public StatusTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        caster = MakeStatusUnit("caster");
        unit = MakeStatusUnit("unit");
    }
    FixtureUnit* caster = nullptr;
    FixtureUnit* unit = nullptr;
};

TEST_P(StatusLooks, CarriesItsIdAndShowsItsEffectUntilItEnds) {
    const Look& look = GetParam();
    ActorBuffBehaviour* buff = look.apply(caster, unit);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->id, look.id);
    EXPECT_EQ(buff->Owner()->Name(), look.objectName);
    EXPECT_TRUE(buff->clearOnDeath);
    EXPECT_TRUE(unit->HasBuff({std::string_view(look.id)}));
    Frames(3);
    game::SpecialEffectBehaviour* sfx = buff->visualFx.Get();
    if (look.profile == PROFILE::NONE) {
        EXPECT_EQ(sfx, nullptr);
        EXPECT_EQ(pool->IdleCount(), 2u) << "nothing taken from the pool";
        return;
    }
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->Profile(), look.profile);
    EXPECT_EQ(sfx->AnimIdle(), look.animation);
    EXPECT_EQ(sfx->Loop(), -1) << "loops until the status ends";
    EXPECT_FLOAT_EQ(sfx->FlyHeight(), look.boneHeight) << "follows its bone";
    EXPECT_EQ(PlayingEffects(look.profile).size(), 1u);

    unit->Owner()->SetLocalPosition({3.0f, 0.5f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(sfx->Owner()->WorldPosition().x, 3.0f) << "goes where the unit goes";

    const engine::Ref<ActorBuffBehaviour> ref(buff);
    // Four frames have already run (3 + 1), so this brings the total to five seconds' worth.
    Frames(static_cast<int>(5.0f / STEP) - 4);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->Ended()) << "five seconds after the start";
    EXPECT_EQ(PlayingEffects(look.profile).size(), 0u);
    // Ending and returning are checked apart: nothing plays at the end itself, but the pool gets
    // six more frames before its count must be back at two.
    Frames(6);
    EXPECT_EQ(pool->IdleCount(), 2u) << "back in the pool";
}

// A unit cleared away with its statuses still running (the battlefield emptied) gives their
// effects back to the pool instead of leaving them looping where it stood.
TEST_P(StatusLooks, EffectGoesBackWhenTheUnitIsDestroyedWhileItRuns) {
    GetParam().apply(caster, unit);
    Frames(3);
    // The unit goes away with its buffs, so the checks below read just the profile and the pool,
    // not the old pointers.
    world.Destroy(unit->Owner());
    Frames(7);
    EXPECT_EQ(PlayingEffects(GetParam().profile).size(), 0u);
    EXPECT_EQ(pool->IdleCount(), 2u);
}

// The unit's death ends every status it carries: counters down, bonuses off, effects back.
TEST_F(StatusTest, DeathEndsEveryStatusAtOnce) {
    FixtureUnit* caster = MakeStatusUnit("caster");
    FixtureUnit* unit = MakeStatusUnit("unit");
    unit->Attribute()->dataAttack.baseValue = 100.0f;
    unit->Attribute()->Calculate(true);
    std::vector<ActorBuffBehaviour*> buffs;
    for (const Look& look : kLooks) {
        buffs.push_back(look.apply(caster, unit));
    }
    Frames(3);
    // Shows that the statuses took hold; otherwise the zero counters after death would prove
    // nothing.
    EXPECT_GT(unit->RootCount(), 0);
    unit->Attribute()->hitPoint = 0.0f;
    unit->Die();
    Frames(1);
    // The vector was filled in table order, so i also names the row. This has to come before the
    // six frames below, after which the buff nodes are gone.
    for (size_t i = 0; i < buffs.size(); ++i) {
        EXPECT_TRUE(buffs[i]->Ended()) << kLooks[i].id;
    }
    EXPECT_EQ(unit->StunCount() + unit->RootCount() + unit->DisarmCount() + unit->SilenceCount(),
              0);
    EXPECT_EQ(unit->Attribute()->dataAttack.bonusPercent, 0.0f);
    EXPECT_EQ(unit->Attribute()->dataArmor.bonusPercent, 0.0f);
    EXPECT_EQ(unit->Attribute()->dataMovementSpeed.bonusPercent, 0.0f);
    Frames(6);
    EXPECT_EQ(unit->BuffNode()->ChildCount(), 0u);
    // Six of the nine rows have a profile other than NONE, so six effects were out at the same
    // time.
    EXPECT_GE(pool->IdleCount(), 6u) << "every aura went back";
}

// The id ends the test name, so ids must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, StatusLooks, testing::ValuesIn(kLooks),
                         [](const auto& p) { return std::string(p.param.id); });

}  // namespace
