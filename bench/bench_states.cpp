/*
 * Times state animators advancing by one 60 Hz step, called directly rather than through the
 * world, while their clip events reach listeners.
 */
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "engine/scene/World.h"
#include "engine/states/StateAnimator.h"

namespace {

// One frame of `range` state animators looping a clip with three events.
void AdvanceStateAnimators(benchmark::State& state) {
    engine::World world;
    std::vector<engine::StateAnimator*> animators;
    int events = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = world.CreateObject("Panel")->AddComponent<engine::StateAnimator>();
        a->AddState({"Pulse", 1.0f, {0.5f, true, {{0.0f, "a"}, {0.2f, "b"}, {0.4f, "c"}}}});
        // All listeners add to one local by reference, so the counter must outlive the calls to
        // Advance.
        a->AddListener([&events](std::string_view) { ++events; });
        a->Play("Pulse");
        animators.push_back(a);
    }
    for (auto _ : state) {
        for (engine::StateAnimator* a : animators) {
            a->Advance(1.0f / 60.0f);
        }
    }
    benchmark::DoNotOptimize(events);
}
BENCHMARK(AdvanceStateAnimators)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
