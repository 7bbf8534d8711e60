/*
 * Times the input phase alone, called directly on the input system without stepping the world.
 * Buttons are laid out in rows of 16 and ten fingers are pressed on the top row before the clock
 * starts, so the loop holds nothing but moves and their handling.
 */
#include <benchmark/benchmark.h>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/scene/World.h"

namespace {

// One input frame with ten fingers dragging across a screen that holds `range` pointer
// triggers (a busy battle HUD has a few dozen).
void InputFrameWithTenFingers(benchmark::State& state) {
    engine::World world;
    engine::InputSystem input(world);
    const int triggers = static_cast<int>(state.range(0));
    int heard = 0;
    for (int i = 0; i < triggers; ++i) {
        auto* t = world.CreateObject("Button")->AddComponent<engine::PointerTrigger>();
        const float x = static_cast<float>(i % 16) * 80.0f;
        const float y = static_cast<float>(i / 16) * 80.0f;
        t->SetScreenRect({x, y}, {x + 70.0f, y + 70.0f});
        t->AddEntry(engine::PointerEventType::DRAG,
                    [&heard](const engine::PointerEvent&) { ++heard; });
    }
    engine::Input& in = input.State();
    for (int f = 0; f < 10; ++f) {
        in.InjectTouchDown(f, {static_cast<float>(f) * 100.0f + 10.0f, 10.0f});
    }
    // Handles the ten presses outside the timing, so that the moves below belong to touches
    // already down.
    input.OnFramePhase(engine::FramePhase::INPUT);
    float offset = 0.0f;
    for (auto _ : state) {
        // Runs 0, 7, 14 up to 56 and then back to 0, so every finger moves in every frame yet
        // stays near its starting point.
        offset = offset > 50.0f ? 0.0f : offset + 7.0f;
        for (int f = 0; f < 10; ++f) {
            in.InjectTouchMove(f,
                               {static_cast<float>(f) * 100.0f + 10.0f + offset, 10.0f + offset});
        }
        input.OnFramePhase(engine::FramePhase::INPUT);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(InputFrameWithTenFingers)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
