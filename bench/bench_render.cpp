// Building the draw list: 500 mesh drawables of 20 quads each (stand-ins for skeletons) and
// 500 sprites, spread over the lanes with depth orders, as a battle frame would have them.


#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/render/MeshDrawable.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"

#include "support/AllocationCounter.h"


namespace {

// Sizes both builders below, so the indices stay within the vertices: 20 quads give 80 vertices
// and 120 indices.
constexpr int kQuadsPerMesh = 20;

// Each quad is 0.1 wide but starts 0.05 after the last, so neighbours overlap by half. The four
// corners go around the outline, an order QuadIndices relies on.
std::vector<engine::MeshVertex> QuadStrip() {
    std::vector<engine::MeshVertex> v;
    for (int q = 0; q < kQuadsPerMesh; ++q) {
        const float x = 0.05f * static_cast<float>(q);
        const engine::Color c{0.4f, 0.7f, 0.3f, 1.0f};
        v.push_back({{x, 0}, c});
        v.push_back({{x + 0.1f, 0}, c});
        v.push_back({{x + 0.1f, 0.2f}, c});
        v.push_back({{x, 0.2f}, c});
    }
    return v;
}

std::vector<uint32_t> QuadIndices() {
    std::vector<uint32_t> i;
    for (uint32_t q = 0; q < kQuadsPerMesh; ++q) {
        // First vertex of quad q. Quad 1 starts at 4 and becomes triangles 4, 5, 6 and 4, 6, 7,
        // which share the diagonal from 4 to 6.
        const uint32_t b = q * 4;
        i.insert(i.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return i;
}

struct BattleFrame {
    explicit BattleFrame(int count) {
        engine::Random& rng = world.Rng();
        const auto vertices = QuadStrip();
        const auto indices = QuadIndices();
        auto shadow = std::make_shared<engine::ShapeSprite>();
        shadow->shape = engine::ShapeSprite::Shape::ELLIPSE;
        auto prop = std::make_shared<engine::ShapeSprite>();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* unit = world.CreateObject("Zombie");
            const float y = -0.5f * static_cast<float>(rng.Range(0, 8));
            unit->SetLocalPosition({rng.Range(-8.0f, 8.0f), y, 0});
            // The order grows as y falls: a unit at y = -1.5 gets 1500, and its shadow or prop
            // 1499.
            const auto order = static_cast<int32_t>(y * -1000.0f);
            engine::SceneObject* skeleton = world.CreateObject("Skeleton", unit);
            auto* mesh = skeleton->AddComponent<engine::MeshDrawable>();
            mesh->SetSortingLayer("Actor");
            mesh->SetSortingOrder(order);
            mesh->SetGeometry(vertices, indices);
            auto* sprite =
                world.CreateObject("Shadow", unit)->AddComponent<engine::SpriteDrawable>();
            // Two sprites are shared by the whole crowd, alternating between even and odd units.
            sprite->SetSprite(i % 2 == 0 ? shadow : prop);
            sprite->SetSortingLayer("Actor");
            sprite->SetSortingOrder(order - 1);
        }
    }

    engine::World world;
    engine::NullRenderBackend backend;
    // Declared after the world and the backend because it is built from both; members are
    // constructed in this order and destroyed in reverse.
    engine::RenderSystem render{world, &backend};
};

void BM_BuildDrawList(benchmark::State& state) {
    BattleFrame frame(static_cast<int>(state.range(0)));
    frame.render.BuildDrawList();  // warm-up: the buffers grow to size once
    constexpr int kCountedFrames = 100;
    // Counted over a fixed 100 builds outside the timed loop, so neither the warm-up's growth nor
    // the number of timed iterations affects the figure.
    const uint64_t before = bench_support::Allocations();
    for (int i = 0; i < kCountedFrames; ++i) {
        frame.render.BuildDrawList();
    }
    const uint64_t allocated = bench_support::Allocations() - before;
    for (auto _ : state) {
        frame.render.BuildDrawList();
        benchmark::DoNotOptimize(frame.render.LastList().Size());
    }
    state.counters["items"] = static_cast<double>(frame.render.LastList().Size());
    state.counters["vertices"] = static_cast<double>(frame.render.LastList().Vertices().size());
    state.counters["allocs/frame"] = static_cast<double>(allocated) / kCountedFrames;
}
// The argument counts units, and each has one mesh and one sprite: 500 means 1000 drawables, 5000
// means 10000.
BENCHMARK(BM_BuildDrawList)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
