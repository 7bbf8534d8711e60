/*
 * Pairs the wave table with a drawn order and a timer, handing out one wave's spawns when the
 * timer falls due.
 */
#include "game/battle/WaveSchedule.h"

namespace game {

WaveSchedule::WaveSchedule(engine::Random& random)
    : waves_(WaveTable::LoadWaves()), waveSequences_(WaveTable::DrawSequence(random)) {}

WaveSchedule::WaveSchedule(int32_t draw)
    : waves_(WaveTable::LoadWaves()), waveSequences_(WaveTable::SequenceFor(draw)) {}

void WaveSchedule::Restart() {
    waveIndex_ = 0;
    timer_.Start();
}

bool WaveSchedule::Tick(float delta, std::vector<EnemySpawn>& spawns) {
    return timer_.Tick(delta) && SpawnNextWave(spawns);
}

bool WaveSchedule::SpawnNextWave(std::vector<EnemySpawn>& spawns) {
    if (AllSpawned()) {
        return false;
    }
    // The index counts waves played; the sequence maps it to a table row.
    WaveTable::DescribeSpawns(waves_[waveSequences_[waveIndex_]], spawns);
    ++waveIndex_;
    // After the last wave no further one is scheduled.
    if (!AllSpawned()) {
        timer_.ScheduleNext();
    }
    return true;
}

}  // namespace game
