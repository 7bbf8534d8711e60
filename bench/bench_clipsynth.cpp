#include <benchmark/benchmark.h>

#include "engine/audio/ClipSynth.h"

namespace {

// Start-up cost of the placeholder music: rendering one eight-bar loop.
void RenderMusicLoop(benchmark::State& state) {
    const auto mood = static_cast<engine::MusicMood>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ClipSynth::MusicLoop("loop", mood));
    }
}
BENCHMARK(RenderMusicLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
