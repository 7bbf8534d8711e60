// The frame budget: one whole frame of the battle screen with 100, 1,000 and 10,000 zombies on
// the eight lanes (see support/BattleFrameField.h): the zombies' AI, movement and strikes, the
// hero played by the autoplay player, colliders and contacts, animation, the HUD, and the
// picture built through the render system into the null backend's draw list and overlay.
// Reported: ms per frame, the cost per zombie, heap allocations per frame after warm-up, and
// the drawing's share of the frame (drawing_ms).
// A second line, BM_BattleDrawList, times the collecting and sorting of the draw list alone
// on the warm field (fewer zombies stand in view there than after the frames measured above).

#include <benchmark/benchmark.h>

#include <string>

#include "support/AllocationCounter.h"
#include "support/BattleFrameField.h"

namespace {

using bench_support::BattleFrameField;

void BM_BattleFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BattleFrameField field(count);
    field.WarmUp();
    bench_support::TraceSites();
    const long allocations = bench_support::Allocations();
    double drawing = 0.0;
    for (auto _ : state) {
        field.world.Step();
        drawing += field.DrawingSeconds();
    }
    const long allocated = bench_support::Allocations() - allocations;
    bench_support::ReportSites(("BattleFrame/" + std::to_string(count)).c_str(), static_cast<long>(state.iterations()));
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The share of the frame spent drawing (skeleton meshes handing out poses, the draw list,
    // the backend), in ms per frame.
    state.counters["drawing_ms"] =
        benchmark::Counter(1e3 * drawing / static_cast<double>(state.iterations()));
    state.counters["drawn_items"] = static_cast<double>(field.render.LastList().Size());
    state.counters["overlay_items"] = static_cast<double>(field.render.LastOverlay().Size());
    // The shared poses kept at the end: their storage is made when a model is first seen, so
    // however long the warm-up, a new pose in the measured frames costs no allocation.
    state.counters["kept_poses"] =
        static_cast<double>(field.render.SharedPoses().PoseCount());
    state.counters["waves"] = static_cast<double>(BattleFrameField::battle()->WaveIndex());
}
BENCHMARK(BM_BattleFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(BattleFrameField::kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The drawn part alone: the same warm field, and only the render system's collecting and
// sorting of the draw list, again and again on the last frame's poses.
void BM_BattleDrawList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BattleFrameField field(count);
    field.WarmUp();
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        field.render.BuildDrawList();
        benchmark::DoNotOptimize(field.render.LastList().Vertices().data());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::Allocations() - allocations) /
        static_cast<double>(state.iterations()));
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["drawn_items"] = static_cast<double>(field.render.LastList().Size());
    state.counters["vertices"] = static_cast<double>(field.render.LastList().Vertices().size());
}
BENCHMARK(BM_BattleDrawList)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(BattleFrameField::kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
