#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/AssetFiles.h"
#include "engine/scene/World.h"
#include "game/actor/UnitAttribute.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/battle/HeadlessBattle.h"
#include "game/battle/WaveTable.h"
#include "game/control/PlayerManager.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/zombies/ZombieBehaviour.h"

namespace {

using game::GameplayBehaviour;

// The shipped battle scene, loaded headless at 60 frames a second; nobody plays.
class BattleScene : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(battle.Load(5, false, engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS), error))
            << error;
        controller = battle.Battle();
        ASSERT_NE(controller, nullptr);
        for (int i = 0; i < 120 && !controller->GameReady(); ++i) {
            battle.Step();
        }
        ASSERT_TRUE(controller->GameReady());
        hero = controller->PlayerHero();
        ASSERT_NE(hero, nullptr);
        for (int i = 0; i < 120 && !hero->Ready(); ++i) {
            battle.Step();
        }
        ASSERT_TRUE(hero->Ready());
    }
    engine::World& World() { return *engine::World::Current(); }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            battle.Step();
        }
    }
    void ClearEnemies() {
        game::SceneObjectExtensions::ClearChildrens(controller->Enemies());
        battle.Step();
    }
    // Each 30 s frame makes one wave fall due; its zombies are gone before they take a step.
    void SpawnWavesByTheClock(int count, bool clearAfterLast) {
        for (int i = 0; i < count; ++i) {
            World().Time().SetFixedStep(30.0f);
            battle.Step();
            World().Time().SetFixedStep(1.0f / 60.0f);
            if (i + 1 < count || clearAfterLast) {
                ClearEnemies();
            }
        }
    }
    void KillHero() {
        hero->GetAttribute<game::UnitAttribute>()->hitPoint = 0.0f;
        hero->Die();
        Seconds(4.0f);
    }
    bool DialogOpen(bool victory) {
        game::HUDManagerBehaviour* hud = game::HUDManagerBehaviour::Instance();
        engine::SceneObject* dlg = victory ? hud->dlgVictory.Get() : hud->dlgGameover.Get();
        return dlg != nullptr && dlg->IsActiveSelf();
    }

    game::HeadlessBattle battle;
    GameplayBehaviour* controller = nullptr;
    game::HeroBehaviour* hero = nullptr;
};

TEST_F(BattleScene, SetUpFindsEveryPartAndStartsTheClockAndTheFirstWaveTenSecondsOut) {
    EXPECT_NE(controller->Enemies(), nullptr);
    EXPECT_NE(controller->Dynamic(), nullptr);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(controller->Wall(i), nullptr) << i;
    }
    EXPECT_EQ(hero->Level(), GameplayBehaviour::HERO_LEVEL);
    // The start fills his hit points after the level is set, not at his level-1 figure.
    const auto* record = hero->GetAttribute<game::UnitAttribute>();
    EXPECT_FLOAT_EQ(record->dataHitpoint.maxValue, 1950.0f);
    EXPECT_FLOAT_EQ(record->hitPoint, record->dataHitpoint.maxValue);
    EXPECT_EQ(controller->WaveIndex(), 0);
    EXPECT_NEAR(controller->TimeNextWave(), 10.0 - controller->TimePlayed(), 0.05);
    Seconds(10.1f);
    EXPECT_EQ(controller->WaveIndex(), 1);
    EXPECT_GT(controller->Enemies()->ChildCount(), 0u);
}

// The last wave spawns in the controller's own frame: its zombies have not set up yet and must
// count as alive, or the battle would be won with them walking in.
TEST_F(BattleScene, TheLastWaveIsNotWonInTheFrameItSpawns) {
    SpawnWavesByTheClock(19, true);
    ASSERT_EQ(controller->WaveIndex(), 19);
    SpawnWavesByTheClock(1, false);
    ASSERT_EQ(controller->WaveIndex(), 20);
    EXPECT_FALSE(controller->VictoryShown());
    EXPECT_TRUE(controller->GameReady());
    ClearEnemies();
    battle.Step();
    EXPECT_TRUE(controller->VictoryShown());
    EXPECT_FALSE(controller->GameReady());
    EXPECT_TRUE(DialogOpen(true));
}

// Poison may still end the hero behind the victory dialog: the battle stays won, no game-over
// opens over it, and a restart closes both dialogs and runs the battle again.
TEST_F(BattleScene, DeathAfterVictoryIsIgnoredAndRestartMakesTheGameReady) {
    SpawnWavesByTheClock(20, true);
    battle.Step();
    ASSERT_TRUE(controller->VictoryShown());
    KillHero();
    EXPECT_FALSE(controller->DefeatShown());
    EXPECT_FALSE(DialogOpen(false));
    EXPECT_TRUE(DialogOpen(true));

    controller->RestartGame();
    EXPECT_FALSE(DialogOpen(true));
    EXPECT_FALSE(DialogOpen(false));
    EXPECT_TRUE(controller->GameReady());
    EXPECT_EQ(controller->WaveIndex(), 0);
    EXPECT_EQ(World().Time().TimeScale(), 1.0f);
    Seconds(10.1f);
    EXPECT_EQ(controller->WaveIndex(), 1) << "the waves come again after a restart";
}

TEST_F(BattleScene, TheHerosDeathOpensTheGameOverAndStopsTheClockAndNoVictoryFollows) {
    Seconds(1.0f);
    KillHero();
    EXPECT_TRUE(controller->DefeatShown());
    EXPECT_TRUE(DialogOpen(false));
    EXPECT_EQ(controller->TimePlayed(), -1.0f);
    EXPECT_TRUE(controller->GameReady());
    controller->RestartGame();
    EXPECT_FALSE(DialogOpen(false));
    EXPECT_EQ(controller->TimePlayed(), 0.0f);
    EXPECT_TRUE(hero->IsAlive());
}

// Returning a projectile moves it out of the dynamic root while the walk goes on: every child
// present at the start is visited once; what is neither projectile nor effect stays.
TEST_F(BattleScene, CleanupReturnsEveryProjectileAndEffectAndKeepsTheRest) {
    engine::SceneObject* dynamic = controller->Dynamic();
    game::ProjectilePool* pool = game::ProjectilePool::Instance();
    game::SpecialEffectPool* effects = game::SpecialEffectPool::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(effects, nullptr);
    const size_t effectsBefore = effects->IdleCount();
    game::ProjectileBehaviour* shots[3];
    for (auto*& shot : shots) {
        shot = pool->Take(0, game::ProjectilePool::PROFILE::BULLET_1);
        ASSERT_NE(shot, nullptr);
        shot->Owner()->SetParent(dynamic, false);
    }
    const size_t idleAfterTaking = pool->IdleCount(0);
    game::SpecialEffectBehaviour* sfx[2];
    for (auto*& effect : sfx) {
        effect = effects->Take(game::SpecialEffectPool::PROFILE::HIT_3, {0.0f, 0.0f, 0.0f}, -1);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->Owner()->Parent(), dynamic);
    }
    game::FloatingTextBehaviour::Create(dynamic, "ActorDamage", "12");
    World().CreateObject("DatabaseQueries", dynamic);
    World().CreateObject("SceneLoader", dynamic);

    controller->CleanupBattleField();
    EXPECT_EQ(pool->IdleCount(0), idleAfterTaking + 3) << "all three projectiles went back";
    for (auto* shot : shots) {
        EXPECT_NE(shot->Owner()->Parent(), dynamic);
    }
    Seconds(0.5f);
    EXPECT_EQ(effects->IdleCount(), effectsBefore) << "both effects went back to their pool";
    EXPECT_NE(dynamic->FindChild("ActorDamage"), nullptr);
    EXPECT_NE(dynamic->FindChild("DatabaseQueries"), nullptr);
    EXPECT_NE(dynamic->FindChild("SceneLoader"), nullptr);
}

TEST_F(BattleScene, ToggleWeaponStepsAndWrapsOverTheWeapons) {
    const auto count = static_cast<int32_t>(hero->Weapons().size());
    ASSERT_GT(count, 1);
    struct Case {
        int32_t step;
        int32_t expected;
    };
    const int32_t at = hero->WeaponIndex();
    for (const Case& c :
         {Case{1, (at + 1) % count}, Case{-1, at}, Case{-1, (at + count - 1) % count},
          Case{count, (at + count - 1) % count}}) {
        controller->ToggleWeapon(c.step);
        Seconds(1.0f);
        EXPECT_EQ(hero->WeaponIndex(), c.expected) << "step " << c.step;
    }
}

TEST_F(BattleScene, ArrangeInHierarchyMovesUnderAKnownPathAndLeavesTheObjectForAnUnknownOne) {
    engine::SceneObject* loose = World().CreateObject("Loose");
    controller->ArrangeInHierarchy(loose, "/No/Such/Node");
    EXPECT_EQ(loose->Parent(), nullptr);
    controller->ArrangeInHierarchy(loose, "");
    EXPECT_EQ(loose->Parent(), nullptr);
    controller->ArrangeInHierarchy(loose, "/DynamicObjects");
    EXPECT_EQ(loose->Parent(), controller->Dynamic());
}

TEST(FloatingNumber, ShowsTheWholePartOfTheAmountsSize) {
    struct Case {
        float amount;
        const char* text;
    };
    for (const Case& c : {Case{12.7f, "12"}, Case{2.9f, "2"}, Case{-3.6f, "3"}, Case{0.0f, "0"},
                          Case{-0.4f, "0"}, Case{1950.0f, "1950"}}) {
        EXPECT_EQ(GameplayBehaviour::NumberText(c.amount), c.text) << c.amount;
    }
}

// A whole battle, seeded and played by the autoplay player: every wave of the drawn order comes
// with exactly the zombies of its table entry, at 10 + 30 n seconds, and the battle ends.
std::string ReportOf(uint64_t seed) {
    game::HeadlessBattle battle;
    std::string error;
    EXPECT_TRUE(battle.Load(seed, true, engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS), error));
    battle.RunToEnd();
    return battle.Report().ToJson(seed, battle.Frames(), 0.0);
}

// One battle after another in one process: nothing of the first leaks into the second.
TEST(HeadlessBattleRun, TheSameSeedGivesTheSameReportByteForByte) {
    const std::string first = ReportOf(11);
    EXPECT_EQ(ReportOf(11), first);
}

TEST(HeadlessBattleRun, ASeededBattleRunsFromLoadingToItsOutcome) {
    game::HeadlessBattle battle;
    std::string error;
    ASSERT_TRUE(battle.Load(11, true, engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS), error))
        << error;
    battle.RunToEnd();
    const game::BattleReport& report = battle.Report();
    ASSERT_TRUE(report.Finished());
    const auto& order = battle.Battle()->WaveSequences();
    const auto waves = game::WaveTable::LoadWaves();
    std::vector<game::EnemySpawn> expected;
    size_t at = 0;
    const int32_t spawnedWaves = battle.Battle()->WaveIndex();
    for (int32_t n = 0; n < spawnedWaves; ++n) {
        game::WaveTable::DescribeSpawns(waves[order[static_cast<size_t>(n)]], expected);
        for (const game::EnemySpawn& spawn : expected) {
            ASSERT_LT(at, report.Zombies().size());
            const auto& z = report.Zombies()[at++];
            EXPECT_EQ(z.spawnOrder, n);
            EXPECT_EQ(z.waveNumber, order[static_cast<size_t>(n)]);
            EXPECT_EQ(z.spawn.column, spawn.column);
            EXPECT_EQ(z.spawn.lane, spawn.lane);
            EXPECT_EQ(z.spawn.enemyIndex, spawn.enemyIndex);
            EXPECT_EQ(z.spawn.level, spawn.level);
        }
    }
    EXPECT_EQ(at, report.Zombies().size());
    // This build's battle for seed 11: the hero holds through all twenty waves and wins. A
    // change to any rule of the battle changes the hash; a change of the hash without one is a
    // determinism fault.
    EXPECT_EQ(report.GetOutcome(), game::BattleObserver::Outcome::VICTORY);
    EXPECT_EQ(spawnedWaves, 20);
    EXPECT_EQ(report.StateHash(), 0x942cf26cc53751a9ull);

    if (report.GetOutcome() == game::BattleObserver::Outcome::VICTORY) {
        EXPECT_EQ(spawnedWaves, 20);
        for (const auto& z : report.Zombies()) {
            EXPECT_GE(z.killTime, z.spawnTime) << "every zombie died before the victory";
        }
    }
}

namespace {

size_t CountNamed(const engine::SceneObject* parent, const std::string& name) {
    size_t n = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        n += parent->Child(i)->Name() == name ? 1 : 0;
    }
    return n;
}

}  // namespace

// Six numbers use the six curves; the sixth refills and reshuffles the list, so the seventh
// takes the front of a fresh order. A heal too small to show still reaches the hero's bar.
TEST_F(BattleScene, NumbersTakeCurvesFromTheFrontAndTheListIsRefilledAfterSix) {
    game::GlobalEventBehaviour* events = game::GlobalEventBehaviour::Instance();
    ASSERT_NE(events, nullptr);
    engine::SceneObject* dynamic = controller->Dynamic();
    const size_t before = CountNamed(dynamic, "ActorDamage");
    const size_t expectedLeft[] = {5, 4, 3, 2, 1, 6, 5};
    for (size_t left : expectedLeft) {
        events->DispatchEvent(
            "DealtDamage",
            {game::EventValue(game::ActorDamageEventData::Create(hero, hero, -3.6f))});
        EXPECT_EQ(controller->CurvesLeft(), left);
    }
    EXPECT_EQ(CountNamed(dynamic, "ActorDamage"), before + std::size(expectedLeft));

    const size_t heals = CountNamed(dynamic, "ActorHeal");
    events->DispatchEvent(
        "RestoreDamage",
        {game::EventValue(game::ActorDamageEventData::Create(hero, hero, 0.0005f))});
    EXPECT_EQ(CountNamed(dynamic, "ActorHeal"), heals);
    events->DispatchEvent("RestoreDamage",
                          {game::EventValue(game::ActorDamageEventData::Create(hero, hero, 2.9f))});
    EXPECT_EQ(CountNamed(dynamic, "ActorHeal"), heals + 1);
}

// A battle readied for a crowd has its numbers and effects made before the crowd's hits: the
// numbers it shows come from that set, and readying for a smaller crowd takes nothing away.
TEST_F(BattleScene, ACrowdsNumbersAndEffectsAreMadeBeforeItsHits) {
    game::SpecialEffectPool* effects = game::SpecialEffectPool::Instance();
    ASSERT_NE(effects, nullptr);
    const size_t effectsBefore = effects->Made();
    controller->PrepareForCrowd(1000);
    const size_t numbers =
        GameplayBehaviour::NUMBER_RESERVE + 1000 / GameplayBehaviour::ZOMBIES_PER_NUMBER;
    EXPECT_EQ(controller->Numbers().Made(), numbers);
    const size_t wantedEffects = static_cast<size_t>(effects->initialQuanity) +
                                 1000 / GameplayBehaviour::ZOMBIES_PER_EFFECT;
    EXPECT_EQ(effects->Made(), std::max(effectsBefore, wantedEffects));

    game::GlobalEventBehaviour* events = game::GlobalEventBehaviour::Instance();
    const size_t shown = CountNamed(controller->Dynamic(), "ActorDamage");
    for (int i = 0; i < 100; ++i) {
        events->DispatchEvent(
            "DealtDamage",
            {game::EventValue(game::ActorDamageEventData::Create(hero, hero, 7.0f))});
    }
    EXPECT_EQ(controller->Numbers().Made(), numbers);
    EXPECT_EQ(CountNamed(controller->Dynamic(), "ActorDamage"), shown + 100);

    controller->PrepareForCrowd(10);
    EXPECT_EQ(controller->Numbers().Made(), numbers);
    EXPECT_EQ(effects->Made(), std::max(effectsBefore, wantedEffects));
}

}  // namespace
