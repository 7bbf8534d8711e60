// Frames of a crowd of walking zombie1 skeletons drawn through their skeleton meshes: the
// animator poses each skeleton, the skeleton mesh hands its triangles to the mesh drawable and
// the render system builds the draw list. Also the same crowd on a frame nobody sees (headless),
// where the meshes build nothing; the crowd with every skeleton building its own pose (no
// sharing); and a crowd spread three times as wide as the view, two thirds of it culled.
// The walks start together and drift apart by their time scales (0.8 to 1.2); the warm-up runs
// until they are spread over every frame of the walk (4 s), so every pose has been kept and the
// list's buffers hold a frame showing all of them.


#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/scene/World.h"

#include "support/AllocationCounter.h"


namespace {

// Takes the frame's list as a real backend would, without the null backend's copy of it.
class CountingBackend : public engine::RenderBackend {
public:
    engine::Vec2 ViewportSize() const override { return {1280.0f, 720.0f}; }
    void Draw(const engine::DrawList& list) override { vertices = list.Vertices().size(); }

    size_t vertices = 0;
};

struct Crowd {
    Crowd(int count, float halfWidth) {
        engine::SkeletonLibrary library;
        std::string error;
        const auto model = library.Get("zombie1", error);
        if (model == nullptr) {
            throw std::runtime_error(error);
        }
        engine::Random& rng = world.Rng();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* zombie = world.CreateObject("Zombie");
            const float y = -0.5f * static_cast<float>(rng.Range(0, 8));
            zombie->SetLocalPosition({rng.Range(-halfWidth, halfWidth), y, 0});
            auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
            animator->Tracks()->Play(0, "walk1", true)->SetTimeScale(rng.Range(0.8f, 1.2f));
            auto* mesh = zombie->AddComponent<engine::MeshDrawable>();
            mesh->SetSortingLayer("Actor");
            mesh->SetSortingOrder(static_cast<int32_t>(y * -1000.0f));
            zombie->AddComponent<engine::SkeletonMesh>();
        }
    }

    engine::World world;
    CountingBackend backend;
    engine::RenderSystem render{world, &backend};
};

struct Setup {
    bool drawn = true;
    bool sharing = true;
    float halfWidth = 8.0f;  // the view shows about 8.9 units either side
};

void RunFrames(benchmark::State& state, const Setup& setup) {
    Crowd crowd(static_cast<int>(state.range(0)), setup.halfWidth);
    crowd.render.SetFrameWanted(setup.drawn);
    crowd.render.SetPoseSharing(setup.sharing);
    for (int i = 0; i < 240; ++i) {
        crowd.world.Step();  // warm-up: pools and buffers grow to size
    }
    constexpr int kCountedFrames = 50;
    const uint64_t before = bench_support::Allocations();
    for (int i = 0; i < kCountedFrames; ++i) {
        crowd.world.Step();
    }
    const uint64_t allocated = bench_support::Allocations() - before;
    for (auto _ : state) {
        crowd.world.Step();
    }
    state.counters["vertices"] = static_cast<double>(crowd.backend.vertices);
    state.counters["allocs/frame"] = static_cast<double>(allocated) / kCountedFrames;
    state.counters["us/skeleton"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawnCrowdFrame(benchmark::State& state) {
    RunFrames(state, {});
}
void BM_HeadlessCrowdFrame(benchmark::State& state) {
    RunFrames(state, {.drawn = false});
}
void BM_DrawnCrowdFrameOwnPoses(benchmark::State& state) {
    RunFrames(state, {.sharing = false});
}
void BM_DrawnCrowdFrameWideField(benchmark::State& state) {
    RunFrames(state, {.halfWidth = 24.0f});
}

BENCHMARK(BM_DrawnCrowdFrame)->Arg(100)->Arg(500)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessCrowdFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnCrowdFrameOwnPoses)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnCrowdFrameWideField)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
