// One frame of the battle screen as shipped, over the HUD stage: the hero behind the wall
// firing at the dummies, the player manager's step (the fire scan ahead, the wall search, the
// crowd test), the keyboard and controller read, the HUD template (top bar, bullets, buffs,
// gallery, clock, the stick and seven ability buttons) updated and drawn, while ten fingers
// move on the screen (one on the stick, one on a button, eight elsewhere). Measured: the
// whole frame, and the HUD's displays of one frame alone (hit points, bullets, weapon, a buff
// toggled, the clock), each with its heap allocations per frame after warm-up.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/WorldData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/HUDSandbox.h"

#include "support/AllocationCounter.h"

namespace {

using engine::Vec2;

class Stage {
public:
    Stage() {
        input.State().SetTouchSupported(true);
        std::string error;
        if (!game::HUDSandbox::Build(world, data.Templates(), error)) {
            engine::Log::Error(error);
            std::abort();
        }
        for (int i = 0; i < 10; ++i) {
            world.Step();
        }
        hud = game::HUDManagerBehaviour::Instance();
        for (int f = 0; f < kFingers; ++f) {
            input.State().InjectTouchDown(f + 1, FingerAt(f, 0));
        }
        world.Step();
    }

    static constexpr int kFingers = 10;

    // Finger f's place in frame n, circling around its own spot: the stick's ring, the
    // grenade's button, and eight places on the battlefield.
    static Vec2 FingerAt(int f, int n) {
        static const Vec2 spots[kFingers] = {{250, 250}, {1025, 74},  {640, 400}, {900, 500},
                                             {700, 300}, {1100, 300}, {500, 200}, {1200, 450},
                                             {800, 350}, {950, 420}};
        const float a = 0.3f * static_cast<float>(n + f);
        return spots[f] + Vec2{std::cos(a), std::sin(a)} * 6.0f;
    }

    void Frame(int n) {
        for (int f = 0; f < kFingers; ++f) {
            input.State().InjectTouchMove(f + 1, FingerAt(f, n));
        }
        world.Step();
    }

    void Displays(int n) {
        hud->DisplayHitPoint(1950.0f - static_cast<float>(n % 100), 1950.0f);
        hud->DisplayBullets(static_cast<uint8_t>(n % 12), 12);
        hud->DisplayWeapon(n % 2 == 0 ? "Pistol" : "Shotgun", true);
        hud->ToggleDisplayBuff("ST13", n % 2 == 0);
        hud->SetTime(n % 2 == 0 ? "01:23" : "01:24");
    }

    engine::World world{1};
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::UISystem ui{world, render};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(),
                           game::RegisterGameComponentTypes};
    game::HUDManagerBehaviour* hud = nullptr;
};

template <class Run>
void Measure(benchmark::State& state, const char* label, Stage& stage, Run run) {
    for (int i = 0; i < 120; ++i) {
        run(i);  // warm-up: pools, buffers and caches grow to size
    }
    constexpr int kCountedFrames = 100;
    bench_support::TraceSites();
    const long before = bench_support::Allocations();
    for (int i = 0; i < kCountedFrames; ++i) {
        run(i);
    }
    const long allocated = bench_support::Allocations() - before;
    bench_support::ReportSites(label, kCountedFrames);
    int n = 0;
    for (auto _ : state) {
        run(n++);
    }
    state.counters["allocs/frame"] = static_cast<double>(allocated) / kCountedFrames;
    state.counters["overlay items"] = static_cast<double>(stage.render.LastOverlay().Size());
}

void BM_BattleScreenFrame(benchmark::State& state) {
    Stage stage;
    Measure(state, "BattleScreenFrame", stage, [&](int n) { stage.Frame(n); });
}
BENCHMARK(BM_BattleScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_HUDDisplays(benchmark::State& state) {
    Stage stage;
    Measure(state, "HUDDisplays", stage, [&](int n) { stage.Displays(n); });
}
BENCHMARK(BM_HUDDisplays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
