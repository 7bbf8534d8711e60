#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/data/AssetFiles.h"
#include "engine/scene/World.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/HeadlessBattle.h"

#include "support/AllocationCounter.h"

// A whole 20-wave battle headless with the autoplay player, from loading to its outcome: how
// many times faster than real time it runs, and how much the frames after the first wave
// allocate. Seed 5 is won in the last wave with this build's tuning.

namespace {

constexpr int kSpawnFrames = 3;

void BM_WholeBattle(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long laterAllocations = 0;
    long laterFrames = 0;
    long spawnAllocations = 0;
    long spawnedZombies = 0;
    double numbersMade = 0.0;
    for (auto _ : state) {
        game::HeadlessBattle battle;
        std::string error;
        if (!battle.Load(static_cast<uint64_t>(state.range(0)), true,
                         engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        const auto start = std::chrono::steady_clock::now();
        const double startGame = battle.GameTime();
        long allocationsAtFirstWave = -1;
        uint64_t frameAtFirstWave = 0;
        int32_t wave = battle.Battle()->WaveIndex();
        int spawnFramesLeft = 0;
        while (!battle.Finished() && battle.GameTime() < game::HeadlessBattle::TIME_LIMIT) {
            const long before = bench_support::Allocations();
            const size_t zombiesBefore = battle.Report().Zombies().size();
            battle.Step();
            // A wave's frame and the two after it make and set up its zombies.
            if (battle.Battle()->WaveIndex() != wave) {
                wave = battle.Battle()->WaveIndex();
                spawnFramesLeft = kSpawnFrames;
                if (allocationsAtFirstWave >= 0) {
                    spawnedZombies +=
                        static_cast<long>(battle.Report().Zombies().size() - zombiesBefore);
                }
            }
            if (spawnFramesLeft > 0) {
                --spawnFramesLeft;
                if (allocationsAtFirstWave >= 0) {
                    spawnAllocations += bench_support::Allocations() - before;
                }
            }
            // The first wave's zombies and their first swings have warmed every pool by then.
            if (allocationsAtFirstWave < 0 && battle.Battle()->WaveIndex() >= 2) {
                allocationsAtFirstWave = bench_support::Allocations();
                frameAtFirstWave = battle.Frames();
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        numbersMade = static_cast<double>(battle.Battle()->Numbers().Made());
        wallSeconds += took.count();
        gameSeconds += battle.GameTime() - startGame;
        if (allocationsAtFirstWave >= 0) {
            laterAllocations += bench_support::Allocations() - allocationsAtFirstWave;
            laterFrames += static_cast<long>(battle.Frames() - frameAtFirstWave);
        }
    }
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["game_seconds"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame_after_wave1"] =
        laterFrames > 0 ? static_cast<double>(laterAllocations) / static_cast<double>(laterFrames)
                        : 0.0;
    // What is left once the waves' spawning is taken out, and what one spawned zombie costs.
    state.counters["allocs_per_frame_after_wave1_outside_spawns"] =
        laterFrames > 0 ? static_cast<double>(laterAllocations - spawnAllocations) /
                              static_cast<double>(laterFrames)
                        : 0.0;
    // Above the controller's reserve, the floating-number pool grew during the battle.
    state.counters["floating_numbers_made"] = numbersMade;
    state.counters["allocs_per_spawned_zombie"] =
        spawnedZombies > 0
            ? static_cast<double>(spawnAllocations) / static_cast<double>(spawnedZombies)
            : 0.0;
}
BENCHMARK(BM_WholeBattle)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
