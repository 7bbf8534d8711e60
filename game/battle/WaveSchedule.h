#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/EnemySpawn.h"
#include "game/battle/EnemyWave.h"
#include "game/battle/WaveTable.h"
#include "game/battle/WaveTimer.h"

namespace engine {
class Random;
}

namespace game {

// The waves of one battle as the battle controller plays them: the table, the order drawn once
// for the battle, how many waves have come and the clock to the next. Each frame Tick says
// whether a wave falls due and, if so, which zombies to make; the controller makes them.
class WaveSchedule {
public:
    // Builds the table and draws the order from the world's generator.
    explicit WaveSchedule(engine::Random& random);
    // The given order (0: even-numbered waves first, 1: odd-numbered first).
    explicit WaveSchedule(int32_t draw);

    // The battle starts: the first wave in 10 s.
    void Start() { timer_.Start(); }
    // The battle starts again from its first wave, in the same order.
    void Restart();

    // Counts down by the frame time; in the frame a wave falls due, fills `spawns` with its
    // zombies and returns true. `spawns` keeps its memory between waves.
    bool Tick(float delta, std::vector<EnemySpawn>& spawns);
    // The next wave of the order at once; false, with nothing changed, after the twentieth.
    bool SpawnNextWave(std::vector<EnemySpawn>& spawns);

    // Every wave has come (the victory check waits for the last zombie after this).
    bool AllSpawned() const { return waveIndex_ == WaveTable::WAVE_COUNT; }
    uint8_t WaveIndex() const { return waveIndex_; }
    const WaveTable::Sequence& Order() const { return waveSequences_; }
    const std::vector<EnemyWave>& Waves() const { return waves_; }
    const WaveTimer& Timer() const { return timer_; }

private:
    std::vector<EnemyWave> waves_;
    WaveTable::Sequence waveSequences_;
    uint8_t waveIndex_ = 0;
    WaveTimer timer_;
};

}  // namespace game
