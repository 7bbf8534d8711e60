#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "game/battle/EnemyWave.h"
#include "game/battle/WaveTable.h"
#include "game/battle/WaveTimer.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/GlobalEventData.h"
#include "game/core/Singleton.h"
#include "game/effects/FloatingTextPool.h"

namespace engine {
class SceneObject;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;
class ActorEventData;
class ActorTargetEventData;
class BattleObserver;
class BuildingBehaviour;
class GameLoadingHUDBehaviour;
class HeroBehaviour;
class PlayerManager;
class SceneLoadBehaviour;
class ZombieBehaviour;

// The one controller of the battle scene: finds the scene's fixed parts, starts the battle once
// loading is over, turns battle-wide events into floating numbers, kills and HUD updates,
// spawns the waves, and decides victory and defeat; restart and the way back to the title.
//
// The loading screen of the scene, when there is one, calls LoadingComplete; a scene without it
// starts on its first smooth frame.
class GameplayBehaviour : public Singleton<GameplayBehaviour> {
public:
    static constexpr int32_t HERO_LEVEL = 20;
    static constexpr size_t CURVE_COUNT = 6;
    static constexpr float SMOOTH_FRAME = 1.0f;
    static constexpr float NUMBER_RISE = 0.75f;
    // Floating numbers made at set-up: about twice as many as a crowd's hits keep on show.
    static constexpr size_t NUMBER_RESERVE = 48;
    // The share of a crowd readied by PrepareForCrowd. Measured on crowds striking the wall
    // while the hero fires into them: at most 238 numbers on show at once (a number lives
    // 1.25 s) for 1,000 zombies and 804 for 10,000, and 63 effects for 10,000. A burst beyond
    // the reserve still grows the pools.
    static constexpr size_t ZOMBIES_PER_NUMBER = 4;
    static constexpr size_t ZOMBIES_PER_EFFECT = 80;
    static constexpr float HERO_RESTART_X = -6.25f;
    static constexpr float HERO_RESTART_Y = -1.0f;

    GameplayBehaviour();
    ~GameplayBehaviour() override;

    // Data field: "templateEnemies" (zombie templates by the wave table's enemy index).
    static void DescribeFields(engine::FieldList<GameplayBehaviour>& f);

    // --- Battle flow
    void LoadingComplete();
    void StartGame();
    void SpawnNextWave();
    void LoadWaves();
    void CleanupBattleField();
    void RestartGame();
    void GotoMain();
    // Shows the scene's loading dialog (a bare scene change when the scene has none) and loads
    // the title scene behind it; the title scene's own loading dialog carries the bar on.
    void LoadMainScreen();
    void SceneLoadFinished();
    void SceneLoadPaused() {}
    // The title scene could not be loaded: the dialog closes and the battle starts again, so
    // the player is not left on a loading bar that never ends.
    void SceneLoadFailed();
    // Steps the hero's weapon by `index` places, wrapping over his weapons.
    void ToggleWeapon(int32_t index);
    void ToggleMusic(bool flag);

    // --- Handlers
    void ActorReadyHandler(ActorEventData& evt);
    void ActorConstructHandler(GlobalEventData& eventData);
    void ActorDealtDamageHandler(GlobalEventData& eventData);
    void ActorRestoreDamageHandler(GlobalEventData& eventData);
    void ActorAttributeChangeHandler(GlobalEventData& eventData);
    void ActorDeathHandler(GlobalEventData& eventData);
    void ArrangeInHierarchy(engine::SceneObject* go, const std::string& path);

    // The floating number of a damage or heal amount: the whole part of its size.
    static std::string NumberText(float amount);

    void SetObserver(BattleObserver* observer) { observer_ = observer; }

    // Readies the floating numbers and pooled effects a crowd of `zombies` keeps on show, so
    // that a battle of that size makes none of them in its frames. Never shrinks a pool.
    void PrepareForCrowd(size_t zombies);

    // --- Inspection
    bool GameReady() const { return gameReady; }
    bool IsWaitingForSmoothFrame() const { return waitingStart_; }
    bool VictoryShown() const { return victory_; }
    bool DefeatShown() const { return defeat_; }
    int32_t WaveIndex() const { return waveIndex; }
    float TimePlayed() const { return timePlayed; }
    double TimeNextWave() const { return waveTimer_.TimeNextWave(); }
    const WaveTable::Sequence& WaveSequences() const { return waveSequences; }
    HeroBehaviour* PlayerHero() const;
    BuildingBehaviour* Wall(size_t i) const;
    engine::SceneObject* Enemies() const { return trfEnemies.Get(); }
    engine::SceneObject* Dynamic() const { return trfDynamic.Get(); }
    size_t CurvesLeft() const { return curveDamageText.size() - nextCurve_; }
    const FloatingTextPool& Numbers() const { return numbers_; }
    GameLoadingHUDBehaviour* HudLoading() const;
    SceneLoadBehaviour* SceneLoader() const;

    std::vector<engine::Ref<engine::SceneObject>> templateEnemies;

protected:
    void Construct() override;
    void Destruct() override;
    void Tick() override;

private:
    void FindSceneParts();
    void BindDialogButtons();
    void Bind(const char* path, void (GameplayBehaviour::*action)());
    void Subscribe(bool add);
    void PrepareCurves();
    const BezierCurve2D* TakeCurve();
    void ShowNumber(ActorBehaviour& target, const char* name, std::string_view text, float timeLife,
                    const engine::Color& color);
    void RaiseDueKills();
    void CheckVictory();
    bool AnyZombieAlive() const;
    void ShowTime();
    void ShowHeroHitPoints();
    void RefreshWalls();
    void SpawnItem(const EnemySpawn& spawn, int32_t waveNumber);

    bool gameReady = false;
    engine::Ref<engine::SceneObject> trfDynamic;
    engine::Ref<engine::SceneObject> trfEnemies;
    std::unordered_map<std::string, engine::Ref<engine::SceneObject>> cachedContainers;
    std::vector<BezierCurve2D> curveDamageText;
    std::array<BezierCurve2D, CURVE_COUNT> baseCurveDamageText;
    engine::Ref<HeroBehaviour> playerHero;
    engine::Ref<PlayerManager> playerMgr;
    std::vector<EnemyWave> waves;
    int32_t waveIndex = 0;
    std::array<engine::Ref<BuildingBehaviour>, 3> theWalls;
    WaveTable::Sequence waveSequences{};
    float timePlayed = -1.0f;

    // The wave countdown keeps each wave's overshoot, so wave n falls due at 10 + 30 n s.
    WaveTimer waveTimer_;
    bool waitingStart_ = false;
    bool victory_ = false;
    bool defeat_ = false;
    bool listeningHero_ = false;
    // Kills seen in a handler, raised on a later frame (a dispatch's record is not kept).
    std::vector<std::shared_ptr<ActorTargetEventData>> dueKills_;
    std::vector<std::shared_ptr<ActorTargetEventData>> raising_;
    std::vector<EnemySpawn> spawns_;
    BezierCurve2D takenCurve_;
    // The front of curveDamageText: the curves before it are used up.
    size_t nextCurve_ = 0;
    FloatingTextPool numbers_;
    std::vector<engine::SceneObject*> snapshot_;
    BattleObserver* observer_ = nullptr;
    // The way back to the title.
    engine::Ref<GameLoadingHUDBehaviour> hudLoading;
    engine::Ref<SceneLoadBehaviour> sceneLoader;
};

}  // namespace game
