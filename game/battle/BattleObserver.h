#pragma once

#include <cstdint>

#include "game/battle/EnemySpawn.h"

namespace game {

class ZombieBehaviour;

// Someone who follows the battle from outside (the headless report): told of every zombie
// made, and of the battle's end. The controller holds one observer at most and never owns it.
class BattleObserver {
public:
    enum class Outcome : uint8_t { VICTORY, DEFEAT };

    virtual ~BattleObserver() = default;
    // `waveNumber` is the table's wave, `spawnOrder` its place in the battle (0 first).
    virtual void OnZombieSpawned(int32_t spawnOrder, int32_t waveNumber, const EnemySpawn& spawn,
                                 ZombieBehaviour* zombie) = 0;
    virtual void OnOutcome(Outcome outcome) = 0;
};

}  // namespace game
