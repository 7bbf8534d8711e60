#include <gtest/gtest.h>

#include "game/abilities/HeroAbilityFixtures.h"
#include "game/abilities/MeleeMasteryAbilityBehaviour.h"
#include "game/abilities/VeteranFighterAbilityBehaviour.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorTargetEventData.h"

namespace {

using game::HeroBrak::MeleeMasteryAbilityBehaviour;
using game::HeroBrak::VeteranFighterAbilityBehaviour;
using hero_ability_test::Dummy;
using hero_ability_test::HeroAbilityWorld;
using hero_ability_test::Size;

class HeroPassives : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        mastery = Ability<MeleeMasteryAbilityBehaviour>("Passive01");
        veteran = Ability<VeteranFighterAbilityBehaviour>("Passive02");
        ASSERT_NE(mastery, nullptr);
        ASSERT_NE(veteran, nullptr);
        baseAttack = Attack();
        baseArmor = hero->HeroRecord()->armor;
    }
    // One swing of 100 at `struck` with the armour ratio `ratio`, seen by the hero's
    // "AttackHit": what the record carries afterwards.
    std::pair<float, float> Swing(game::ActorBehaviour* struck, float ratio, bool melee = true) {
        Frames(1);
        auto hit = game::ActorDamageEventData::CreateAttack(hero, struck, 100.0f);
        hit->SetArmorRatio(ratio);
        auto record = game::ActorAttackEventData::CreateMelee(hero, struck, hit);
        record->SetIsMelee(melee);
        hero->DispatchEvent("AttackHit", *record);
        return {hit->Damage(), hit->ArmorRatio()};
    }
    void Kill(Size size) {
        Dummy* victim = MakeZombie({9.0f, 0.0f, 0.0f}, 0.0f, size);
        Frames(1);
        auto record = game::ActorTargetEventData::Create(hero, victim);
        hero->DispatchEvent("Kill", *record);
    }
    float Attack() const { return hero->HeroRecord()->attackPower; }
    // A battle lost and begun again.
    void DieAndRestart() {
        KillHero();
        StartBattle(20);
    }

    MeleeMasteryAbilityBehaviour* mastery = nullptr;
    VeteranFighterAbilityBehaviour* veteran = nullptr;
    float baseAttack = 0.0f;
    float baseArmor = 0.0f;
};

// +25 % on melee hits; 0.2 of the armour ratio off (0.4 on a large zombie), never below 0.
TEST_F(HeroPassives, MasteryStrengthensMeleeHitsOnly) {
    struct Case {
        const char* what;
        Size size;
        bool zombie;
        bool melee;
        float ratio;
        float damage;
        float ratioAfter;
    };
    const Case cases[] = {
        {"small zombie", Size::SMALL, true, true, 1.0f, 125.0f, 0.8f},
        {"medium zombie", Size::MEDIUM, true, true, 0.5f, 125.0f, 0.3f},
        {"large zombie", Size::LARGE, true, true, 0.5f, 125.0f, 0.1f},
        {"ratio floored", Size::LARGE, true, true, 0.3f, 125.0f, 0.0f},
        {"no armour left to pierce", Size::SMALL, true, true, 0.0f, 125.0f, 0.0f},
        {"ranged hit", Size::LARGE, true, false, 0.5f, 100.0f, 0.5f},
        {"not a zombie", Size::SMALL, false, true, 1.0f, 125.0f, 1.0f},
    };
    game::BuildingBehaviour* wall = MakeWall({3.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::ActorBehaviour* struck =
            c.zombie ? static_cast<game::ActorBehaviour*>(MakeZombie({2.0f, 0, 0}, 500.0f, c.size))
                     : wall;
        Frames(1);
        const auto [damage, ratio] = Swing(struck, c.ratio, c.melee);
        EXPECT_FLOAT_EQ(damage, c.damage);
        EXPECT_NEAR(ratio, c.ratioAfter, 1e-6f);
    }
}

TEST_F(HeroPassives, VeteranStacksKillsUpToItsMaximum) {
    veteran->maximumStacks = 5;
    struct Step {
        Size victim;
        uint8_t stacks;
    };
    // A small kill is one stack, a bigger one two; the maximum cuts the last gain short.
    const Step steps[] = {{Size::SMALL, 1}, {Size::LARGE, 3},  {Size::SMALL, 4},
                          {Size::LARGE, 5}, {Size::MEDIUM, 5}, {Size::SMALL, 5}};
    for (const Step& s : steps) {
        Kill(s.victim);
        EXPECT_EQ(veteran->currentStack, s.stacks);
        EXPECT_FLOAT_EQ(Attack(), baseAttack * (1.0f + 0.02f * s.stacks));
        EXPECT_FLOAT_EQ(hero->HeroRecord()->armor, baseArmor * (1.0f + 0.02f * s.stacks));
    }
}

// Both passives give themselves up at the hero's death; each battle start takes them up
// again, once, and the next death ends them again.
TEST_F(HeroPassives, EveryBattleStartTakesThePassivesUpAgain) {
    Kill(Size::SMALL);
    Kill(Size::SMALL);
    ASSERT_EQ(veteran->currentStack, 2);
    for (int battle = 1; battle <= 2; ++battle) {
        SCOPED_TRACE(battle);
        KillHero();
        EXPECT_FALSE(mastery->Hooked());
        EXPECT_FALSE(veteran->Hooked());
        EXPECT_EQ(veteran->currentStack, 0) << "stacks do not outlive the hero";
        EXPECT_FLOAT_EQ(Attack(), baseAttack);
        StartBattle(20);
        EXPECT_FLOAT_EQ(Swing(MakeZombie({2.0f, 0, 0}), 1.0f).first, 125.0f);
        Kill(Size::SMALL);
        EXPECT_EQ(veteran->currentStack, 1);
    }
    // A battle start with the hero alive changes nothing: no second hook, no second bonus.
    StartBattle(20);
    EXPECT_FLOAT_EQ(Swing(MakeZombie({2.0f, 0, 0}), 1.0f).first, 125.0f);
    EXPECT_EQ(veteran->currentStack, 1);
    EXPECT_FLOAT_EQ(Attack(), baseAttack * 1.02f);
    Kill(Size::SMALL);
    EXPECT_EQ(veteran->currentStack, 2);
}

// Given up for a while (not by death), the veteran keeps his stacks and their bonus returns.
TEST_F(HeroPassives, ABrokenVeteranKeepsHisStacks) {
    Kill(Size::LARGE);
    hero->DispatchEvent("PassiveBroken");
    EXPECT_EQ(veteran->currentStack, 2);
    EXPECT_FLOAT_EQ(Attack(), baseAttack);
    Kill(Size::SMALL);
    EXPECT_EQ(veteran->currentStack, 2) << "not listening";
    hero->DispatchEvent("PassiveRestored");
    EXPECT_FLOAT_EQ(Attack(), baseAttack * 1.04f);
}

}  // namespace
