#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/app/WorldData.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/FightSandbox.h"
#include "game/viewer/FightSandboxControl.h"
#include "game/zombies/ZombieBehaviour.h"

namespace {

using game::FightSandbox;
using Counts = std::map<std::string, int>;

// The fight as the executable builds it, from the shipped templates, at 60 frames a second
// with a fixed seed.
class FightSandboxTest : public testing::Test {
protected:
    void Build(uint64_t seed) {
        world.Time().SetFixedStep(1.0f / 60.0f);
        world.Rng().Seed(seed);
        std::string error;
        ASSERT_TRUE(FightSandbox::Build(world, data.Templates(), error)) << error;
        control = FightSandbox::FindControl(world);
        ASSERT_NE(control, nullptr);
    }
    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    float WallHealthLost() const {
        float lost = 0.0f;
        for (const auto& wall : control->walls) {
            const game::BuildingAttribute* record = wall->Attribute();
            lost += record->dataHitpoint.maxValue - record->hitPoint;
        }
        return lost;
    }

    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    game::FightSandboxControl* control = nullptr;
};

// Seed 7 over 90 s: the hero wins without losing a segment or his life. The counts below are this seed's;
// the relations checked beside them hold for any seed.
TEST_F(FightSandboxTest, ASeededFightEndsWithEveryZombieDeadAndEverythingAccountedFor) {
    Build(7);
    Seconds(90.0f);
    const game::FightTally& t = control->Tally();
    Counts spawned;
    for (const FightSandbox::Spawn& spawn : FightSandbox::kSpawns) {
        ++spawned["Zombie0" + std::to_string(spawn.kind + 1)];
    }
    EXPECT_EQ(t.kills, spawned) << "every zombie of every kind died and ended its death";
    EXPECT_EQ(t.kills, (Counts{{"Zombie01", 5}, {"Zombie02", 2}, {"Zombie03", 4}}));
    EXPECT_EQ(control->ZombiesLeft(), 0);

    // Every blow on the wall was told to the battle, and no segment fell.
    EXPECT_FLOAT_EQ(t.wallDamage, WallHealthLost());
    EXPECT_FLOAT_EQ(t.wallDamage, 902.0f);
    for (const auto& wall : control->walls) {
        EXPECT_TRUE(wall->IsAlive());
    }
    // The hero heals nothing here: what he lost is what the zombies dealt.
    const float heroLost = control->hero->Attribute()->dataHitpoint.maxValue -
                           control->hero->Attribute()->hitPoint;
    EXPECT_FLOAT_EQ(t.heroDamage, heroLost);
    EXPECT_FLOAT_EQ(t.heroDamage, 813.0f);
    EXPECT_TRUE(control->hero->IsAlive());

    // Two rocks thrown, one bite (a bleed on the hero, who survived it), a poisoned claw,
    // knock-downs by his gun, and the stage's one stun on a zombie. Every status ended.
    EXPECT_EQ(t.casts, (Counts{{"EN01", 1}, {"EN11", 2}}));
    EXPECT_EQ(t.applied, (Counts{{"ST01", 17}, {"ST03", 2}, {"ST12", 1}, {"ST13", 1}}));
    EXPECT_EQ(t.appliedOnHero, (Counts{{"ST03", 1}, {"ST12", 1}, {"ST13", 1}}));
    EXPECT_EQ(t.applied.at("ST03") - t.appliedOnHero.at("ST03"), 1) << "the stage's stun";
    EXPECT_LE(t.appliedOnHero.at("ST03"), t.casts.at("EN11")) << "a rock stuns where it lands";
    EXPECT_EQ(t.appliedOnHero.at("ST12"), t.casts.at("EN01")) << "a bite he survives bleeds";
    EXPECT_EQ(t.removed, t.applied);
    EXPECT_GT(t.firstRockFrame, 0);
    EXPECT_GT(t.firstStunFrame, 0);
}

TEST_F(FightSandboxTest, TheSameSeedFightsTheSameFight) {
    Build(11);
    Seconds(40.0f);
    const game::FightTally first = control->Tally();
    engine::World other;
    engine::NullRenderBackend otherBackend;
    engine::RenderSystem otherRender{other, &otherBackend};
    engine::PhysicsWorld2D otherPhysics{other};
    engine::WorldData otherData{other, otherPhysics.Layers(),
                                engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                                game::RegisterGameComponentTypes};
    other.Time().SetFixedStep(1.0f / 60.0f);
    other.Rng().Seed(11);
    std::string error;
    ASSERT_TRUE(FightSandbox::Build(other, otherData.Templates(), error)) << error;
    for (int i = 0; i < 40 * 60; ++i) {
        other.Step();
    }
    const game::FightTally& second = FightSandbox::FindControl(other)->Tally();
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(first.applied, second.applied);
    EXPECT_EQ(first.casts, second.casts);
    EXPECT_FLOAT_EQ(first.wallDamage, second.wallDamage);
    EXPECT_FLOAT_EQ(first.heroDamage, second.heroDamage);
}

}  // namespace
