// The SDL2 backend's own cost on a crowd of walking zombie1 skeletons: one frame's draw list
// (built once, by the render system) handed to SdlRenderBackend::Draw and presented, with
// SDL's software renderer on a window of the display (run it under xvfb-run). The "clipped"
// runs draw into a one-pixel clip rectangle, so they show what submitting the triangles costs
// without filling their pixels.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/World.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Keeps the render system's list without drawing it, so the crowd's frames cost no pixels.
class ListOnlyBackend : public engine::RenderBackend {
public:
    engine::Vec2 ViewportSize() const override { return {kWidth, kHeight}; }
    void Draw(const engine::DrawList&) override {}
};

struct Crowd {
    explicit Crowd(int count) {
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
            zombie->SetLocalPosition({rng.Range(-8.0f, 8.0f), y, -y});
            auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
            animator->Tracks()->Play(0, "walk1", true)->SetTimeScale(rng.Range(0.8f, 1.2f));
            zombie->AddComponent<engine::MeshDrawable>()->SetSortingLayer("Actor");
            zombie->AddComponent<engine::SkeletonMesh>();
        }
        for (int i = 0; i < 10; ++i) {
            world.Step();
        }
    }

    engine::World world;
    ListOnlyBackend backend;
    engine::RenderSystem render{world, &backend};
};

struct Display {
    Display() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                  kHeight, 0);
        renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~Display() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

void DrawFrames(benchmark::State& state, bool clipped) {
    Display display;
    if (display.renderer == nullptr) {
        state.SkipWithError(("no SDL display (run under xvfb-run): " + std::string(SDL_GetError())).c_str());
        return;
    }
    Crowd crowd(static_cast<int>(state.range(0)));
    engine::SdlRenderBackend backend(display.renderer, {kWidth, kHeight});
    const engine::DrawList& list = crowd.render.LastList();
    const SDL_Rect pixel{0, 0, 1, 1};
    for (auto _ : state) {
        backend.Draw(list);
        if (clipped) {
            SDL_RenderSetClipRect(display.renderer, &pixel);
        }
        SDL_RenderPresent(display.renderer);
    }
    state.counters["items"] = static_cast<double>(list.Size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
}

void BM_SdlBackendFrame(benchmark::State& state) {
    DrawFrames(state, false);
}
void BM_SdlBackendFrameClipped(benchmark::State& state) {
    DrawFrames(state, true);
}

BENCHMARK(BM_SdlBackendFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlBackendFrameClipped)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
