/*
 * Runs the hero's syringe and grenade through simulated battle time and checks when they act, how
 * much they do and what they leave behind. Both fixtures fetch an ability from the hero and
 * overwrite its tuning, so the expected amounts follow from numbers set here. A cast spends a
 * charge and shows the item in its slot at once, but the heal or the throw comes later, at a cue.
 * A death or a stun before that cue must put transition back to 0 and drop the effect. Heals are
 * observed through a global event, explosions through the damage the dummy zombies record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteDrawable.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/abilities/HeroAbilityFixtures.h"
#include "game/abilities/ItemGrenadeAbilityBehaviour.h"
#include "game/abilities/ItemHealAbilityBehaviour.h"
#include "game/core/GlobalEventData.h"
#include "game/defenders/CurveProjectileBehaviour.h"

namespace {

using hero_ability_test::Dummy;
using hero_ability_test::HeroAbilityWorld;
using hero_ability_test::Vec3;
using STATE = game::UnitBehaviour::STATE;
using game::ItemGrenadeAbilityBehaviour;
using game::ItemHealAbilityBehaviour;

// The hero at level 5 with 500 hit points, and a syringe of 0.1 + 0.01 a level at once and
// 0.2 over 4 s: 75 after 0.7 s, then 25 a second.
class HealingSyringe : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        // The attributes are edited before StartBattle, and the assertion after it confirms the
        // maximum was worked out from them. With bonusLevel at 0, level 5 adds nothing to the 500,
        // so the level matters only for healIncrement: 500 x (0.1 + 5 x 0.01) = 75.
        game::HeroAttribute* record = hero->HeroRecord();
        record->dataHitpoint.baseValue = 500.0f;
        record->dataHitpoint.bonusLevel = 0.0f;
        StartBattle(5);
        ASSERT_FLOAT_EQ(record->dataHitpoint.maxValue, 500.0f);
        heal = Ability<ItemHealAbilityBehaviour>("ItemHeal");
        ASSERT_NE(heal, nullptr);
        heal->healBase = 0.1f;
        heal->healIncrement = 0.01f;
        heal->healOTBase = 0.2f;
        heal->healOTIncrement = 0.0f;
        heal->duration = 4.0f;
        SetHeroHitPoints(100.0f);
        auto* events = game::GlobalEventBehaviour::Instance();
        events->AddEventHandler("RestoreDamage", game::GlobalEventBehaviour::Handler::Bind(
                                                     this, &HealingSyringe::OnHeal));
    }
    void OnHeal(game::GlobalEventData& event) {
        heals.push_back(event.At(0).AsRecord<game::ActorDamageEventData>()->Damage());
    }

    ItemHealAbilityBehaviour* heal = nullptr;
    std::vector<float> heals;
};

TEST_F(HealingSyringe, HealsAtOnceThenFourTimesOverItsDurationAtSixtyFrames) {
    const uint8_t charges = heal->currentCharges;
    ASSERT_EQ(charges, heal->maximumCharges);
    hero->CastAbility(heal);
    Frames(1);
    EXPECT_EQ(heal->currentCharges, charges - 1);
    EXPECT_TRUE(heal->InCooldown());
    EXPECT_TRUE(SlotShows(ItemHealAbilityBehaviour::SLOT)) << "the syringe in hand";
    // One frame and 0.65 s make about 0.67 s, just short of the cue at 0.7 s; the next 0.1 s
    // passes it. The two waits bracket the cue without depending on its exact frame.
    Seconds(0.65f);
    EXPECT_FLOAT_EQ(HeroHitPoints(), 100.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(HeroHitPoints(), 175.0f);
    EXPECT_FALSE(SlotShows(ItemHealAbilityBehaviour::SLOT));
    EXPECT_TRUE(hero->HasBuff({game::HealBuffBehaviour::BUFF_ID}));
    // The time is now about 5.07 s, past the fourth tick near 4.7 s. The total is 75 + 4 x 25 =
    // 175 on top of the 100 the hero started with.
    Seconds(4.3f);
    EXPECT_EQ(heals, (std::vector<float>{75.0f, 25.0f, 25.0f, 25.0f, 25.0f}));
    EXPECT_FLOAT_EQ(HeroHitPoints(), 275.0f);
}

TEST_F(HealingSyringe, WithoutADurationOnlyTheInstantHealComes) {
    // A duration of 0 must skip the buff altogether. The two seconds waited are long enough for a
    // first tick to show up if one had been started.
    heal->duration = 0.0f;
    hero->CastAbility(heal);
    Seconds(2.0f);
    EXPECT_EQ(heals, (std::vector<float>{75.0f}));
    EXPECT_FLOAT_EQ(HeroHitPoints(), 175.0f);
    EXPECT_FALSE(hero->HasBuff({game::HealBuffBehaviour::BUFF_ID}));
}

TEST_F(HealingSyringe, NoChargeLeftMeansNoCastAndNoWrap) {
    heal->currentCharges = 0;
    hero->CastAbility(heal);
    EXPECT_NE(hero->State(), STATE::ABILITY) << "the hero does not even start";
    // Calling Cast directly goes round the hero's refusal, so the ability's own check for an empty
    // stock is tested too. One taken from 0 in an unsigned eight-bit count would give 255 charges.
    heal->Cast();
    EXPECT_EQ(heal->currentCharges, 0);
    EXPECT_FALSE(heal->InCooldown());
    EXPECT_EQ(heal->transition, 0);
    Seconds(1.0f);
    EXPECT_TRUE(heals.empty());
    hero->RefreshStatus();
    EXPECT_EQ(heal->currentCharges, heal->maximumCharges) << "a battle start refills";
}

TEST_F(HealingSyringe, ADeadHeroGetsNoHeal) {
    hero->CastAbility(heal);
    Seconds(0.3f);
    // The hero dies at 0.3 s, while the syringe is in the hand and the cue at 0.7 s is still
    // ahead. The pending heal has to be dropped and the slot hidden again.
    KillHero();
    Seconds(1.0f);
    EXPECT_EQ(heal->transition, 0);
    EXPECT_TRUE(heals.empty());
    EXPECT_FALSE(SlotShows(ItemHealAbilityBehaviour::SLOT));
}

// A throw from the hero at the origin at (5, 0); the explosion box is 3 x 1.5 and full damage
// reaches 1 along the lane.
class Grenade : public HeroAbilityWorld {
protected:
    void SetUp() override {
        HeroAbilityWorld::SetUp();
        grenade = Ability<ItemGrenadeAbilityBehaviour>("ItemGrenade");
        ASSERT_NE(grenade, nullptr);
        grenade->areaOfEffect = 3.0f;
        grenade->halfDamageRadius = 1.0f;
        grenade->explosionDamage = 400.0f;
        grenade->castRange = 8.0f;
    }
    // Gives null while no grenade is in the air, which the tests use to tell a held grenade from a
    // thrown one.
    game::CurveProjectileBehaviour* Flying() const {
        return world.FindFirst<game::CurveProjectileBehaviour>();
    }

    const Vec3 target{5.0f, 0.0f, 0.0f};
    ItemGrenadeAbilityBehaviour* grenade = nullptr;
};

// The explosion on its own, for a grenade come down exactly at (5, 0).
TEST_F(Grenade, TheExplosionHurtsByDistanceAlongTheLane) {
    struct Placed {
        Vec3 at;
        float expected;
    };
    // The box reaches 1.5 to either side along the lane and 0.75 across it. The fourth zombie is
    // 1.2 away along the lane and 0.5 across, so it is inside the box but beyond the full-damage
    // reach: 400 / 2 = 200.
    const Placed placed[] = {
        {{5.9f, 0.0f, 0.0f}, 400.0f},  // 0.9 along the lane: full
        {{4.1f, 0.3f, 0.0f}, 400.0f},  // the same on the near side, a lane off
        {{6.0f, 0.0f, 0.0f}, 200.0f},  // 1 along the lane: half
        {{3.8f, -0.5f, 0.0f}, 200.0f},
        {{6.8f, 0.0f, 0.0f}, 0.0f},  // outside the box along the lane
        {{5.0f, 1.2f, 0.0f}, 0.0f},  // and across it
    };
    std::vector<Dummy*> zombies;
    for (const Placed& p : placed) {
        zombies.push_back(MakeZombie(p.at));
    }
    engine::SceneObject* landed = world.CreateObject("Landed");
    landed->SetLocalPosition(target);
    auto* marker = landed->AddComponent<engine::SpriteDrawable>();
    Frames(1);
    // The record is made with 0.0f, yet hits of 400 and 200 are expected, so the amounts must come
    // from explosionDamage. The marker sits on the object placed at the landing point, from which
    // the distances are measured.
    const auto landing = game::ActorDamageEventData::Create(hero, nullptr, 0.0f, marker);
    grenade->HitContactHandler(*landing);
    for (size_t i = 0; i < zombies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(zombies[i]->Taken(), placed[i].expected);
        for (float ratio : zombies[i]->armorRatios) {
            EXPECT_FLOAT_EQ(ratio, 0.3f);
        }
    }
}

TEST_F(Grenade, LeavesTheHandAtTheCueInAnArcAndExplodesWhereItLands) {
    Dummy* atTarget = MakeZombie(target);
    // This zombie is 3 from the aim point, twice the half length of the box, so it must stay
    // unhurt.
    Dummy* farAway = MakeZombie({8.0f, 0.0f, 0.0f});
    Frames(1);
    const uint8_t charges = grenade->currentCharges;
    hero->CastAbility(grenade, target);
    Frames(1);
    EXPECT_EQ(grenade->currentCharges, charges - 1);
    EXPECT_EQ(grenade->transition, ItemGrenadeAbilityBehaviour::IN_HAND);
    EXPECT_TRUE(SlotShows(ItemGrenadeAbilityBehaviour::SLOT));
    // The checks at about 0.52 s and 0.67 s bracket the moment of release: first no projectile,
    // then one already well above the ground.
    Seconds(0.5f);
    EXPECT_EQ(Flying(), nullptr) << "not before the cue";
    Seconds(0.15f);
    EXPECT_FALSE(SlotShows(ItemGrenadeAbilityBehaviour::SLOT));
    game::CurveProjectileBehaviour* flight = Flying();
    ASSERT_NE(flight, nullptr);
    EXPECT_GT(flight->FlyHeight(), 0.5f) << "thrown in an arc";
    EXPECT_TRUE(atTarget->taken.empty()) << "nothing is hit in flight";
    Seconds(1.0f);
    // At 10 units a second a frame covers about 0.17, so the grenade may stop that far off. This
    // is well within the full-damage reach of 1, and the zombie at the aim point still takes 400.
    // The projectile's object is read after the explosion, so it must still exist then.
    EXPECT_NEAR(flight->Owner()->WorldPosition().x, target.x, 10.0f / 60.0f)
        << "down within a frame's flight of the aim point";
    EXPECT_EQ(atTarget->taken, (std::vector<float>{400.0f}));
    EXPECT_TRUE(farAway->taken.empty());
}

TEST_F(Grenade, ACutThrowNeverLeavesAtTheNextCue) {
    Dummy* zombie = MakeZombie(target);
    hero->CastAbility(grenade, target);
    Seconds(0.2f);
    StunHero(0.5f);
    EXPECT_EQ(grenade->transition, 0);
    EXPECT_FALSE(SlotShows(ItemGrenadeAbilityBehaviour::SLOT));
    Seconds(0.7f);
    ASSERT_TRUE(hero->CanAct());
    // Waiting 0.7 s outlasts the 0.5 s stun. The syringe's cast then brings a new cue, and a throw
    // left pending by the stun would go off there.
    hero->CastAbility(Ability<ItemHealAbilityBehaviour>("ItemHeal"));
    Seconds(2.5f);
    EXPECT_TRUE(Flying() == nullptr);
    EXPECT_TRUE(zombie->taken.empty());
}

TEST_F(Grenade, NoChargeLeftMeansNoThrow) {
    grenade->currentCharges = 0;
    // CastGround is called on the ability itself, so its own charge check must refuse the throw
    // and leave the cooldown unstarted.
    grenade->CastGround(target);
    EXPECT_EQ(grenade->currentCharges, 0);
    EXPECT_EQ(grenade->transition, 0);
    EXPECT_FALSE(grenade->InCooldown());
}

}  // namespace
