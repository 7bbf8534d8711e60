// The frame budget's line for the SDL2 backend: the battle frame of bench_battle_frame (see
// support/BattleFrameField.h) drawn and presented through SdlRenderBackend with SDL's software
// renderer on a window of the display (run it under xvfb-run), world, HUD and all. Without a
// display it skips itself with the reason.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/render/sdl/SdlRenderBackend.h"

#include "../support/AllocationCounter.h"
#include "../support/BattleFrameField.h"

namespace {

using bench_support::BattleFrameField;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A few presented frames first, so the measured ones find the glyph and picture textures made.
constexpr int kSdlWarmUpFrames = 5;

struct Display {
    Display() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                  kHeight, 0);
        renderer =
            window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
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

void BM_SdlBattleFrame(benchmark::State& state) {
    Display display;
    if (display.renderer == nullptr) {
        state.SkipWithError(
            ("no SDL display (run under xvfb-run): " + std::string(SDL_GetError())).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    BattleFrameField field(count);
    // The warm-up draws into the null backend: SDL keeps every queued draw command until the
    // next present, so hundreds of unpresented frames would pile up gigabytes of them.
    field.WarmUp();
    engine::SdlRenderBackend backend(display.renderer, {kWidth, kHeight});
    field.render.SetBackend(&backend);
    for (int i = 0; i < kSdlWarmUpFrames; ++i) {
        field.world.Step();
        SDL_RenderPresent(display.renderer);
    }
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        field.world.Step();
        SDL_RenderPresent(display.renderer);
    }
    const long allocated = bench_support::Allocations() - allocations;
    field.render.SetBackend(&field.backend);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["drawn_items"] = static_cast<double>(field.render.LastList().Size());
}
// Software triangle filling takes about a second a frame at 10,000, so the SDL line stops at
// 1,000.
BENCHMARK(BM_SdlBattleFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(BattleFrameField::kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
