#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "game/battle/BattleObserver.h"
#include "game/core/GlobalEventData.h"

namespace game {

class ActorEventData;
class GameplayBehaviour;
class HeroBehaviour;

// What a headless battle writes down: the waves' zombies with their spawn and death times, the
// hero's damage both ways, the wall over time, the abilities cast and the outcome; and a hash
// of the final state. Everything but the wall-clock figure follows from the seed and the build.
class BattleReport final : public BattleObserver {
public:
    static constexpr float WALL_SAMPLE_INTERVAL = 10.0f;

    struct Zombie {
        engine::Ref<ZombieBehaviour> zombie;
        int32_t spawnOrder = 0;
        int32_t waveNumber = 0;
        EnemySpawn spawn;
        double spawnTime = 0.0;
        double killTime = -1.0;
    };
    struct WallSample {
        double time = 0.0;
        float hitPoints[3] = {};
    };
    struct Cast {
        double time = 0.0;
        std::string abilityId;
    };

    BattleReport();
    ~BattleReport() override;

    // Listens to the controller, the dispatcher and the hero from now on.
    void Attach(GameplayBehaviour& battle);
    void Detach();
    // Once a frame: game time advances and the wall is sampled.
    void Frame(double gameTime);

    void OnZombieSpawned(int32_t spawnOrder, int32_t waveNumber, const EnemySpawn& spawn,
                         ZombieBehaviour* zombie) override;
    void OnOutcome(Outcome outcome) override;
    void DeathHandler(GlobalEventData& data);
    void DealtDamageHandler(GlobalEventData& data);
    void CastHandler(ActorEventData& data);

    bool Finished() const { return finished_; }
    Outcome GetOutcome() const { return outcome_; }
    double OutcomeTime() const { return outcomeTime_; }
    const std::vector<Zombie>& Zombies() const { return zombies_; }
    const std::vector<Cast>& Casts() const { return casts_; }
    float DamageDealt() const { return damageDealt_; }
    float DamageTaken() const { return damageTaken_; }
    // Every blow the wall's segments took; repairs are not counted back.
    float WallDamageTaken() const { return wallDamageTaken_; }
    // A hash of the battle's final state: the clock, the hero, the walls, every zombie.
    uint64_t StateHash() const;

    // The report as JSON text; `wallClockSeconds` is the only figure that varies between runs.
    std::string ToJson(uint64_t seed, uint64_t frames, double wallClockSeconds) const;

private:
    void SampleWalls();

    engine::Ref<GameplayBehaviour> battle_;
    engine::Ref<HeroBehaviour> hero_;
    std::vector<Zombie> zombies_;
    std::vector<WallSample> walls_;
    std::vector<Cast> casts_;
    double gameTime_ = 0.0;
    double nextSample_ = 0.0;
    float damageDealt_ = 0.0f;
    float damageTaken_ = 0.0f;
    float wallDamageTaken_ = 0.0f;
    bool finished_ = false;
    Outcome outcome_ = Outcome::DEFEAT;
    double outcomeTime_ = 0.0;
};

}  // namespace game
