// One interface frame of the battle screen: the HUD's top bar (hit-point bar, ten bullets with
// their highlights, nine buff icons, the clock, the weapon gallery), the stick with its jump
// button and seven ability buttons with icons, cooldown masks and charge labels, while ten
// fingers are on the screen — one on the stick, two on buttons, seven elsewhere — all moving.
// Measured: the whole frame (input dispatch, the stick's and buttons' steps, the overlay
// build with layout), the overlay build alone, and hit tests of ten points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/QuickControlBehaviour.h"

#include "support/AllocationCounter.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

// Adds nothing of its own; it gives AddComponent a type to create, and AttachAbilities fills in
// the inherited fields.
class BenchAbility : public game::ActorAbilityBehaviour {};

// Builds the whole interface in its constructor, then plays it through Frame, which moves the
// fingers and steps the world. The other two benchmarks use the same scene without calling Frame,
// so that they time one part alone.
class Hud {
public:
    Hud() {
        input.State().SetTouchSupported(true);
        world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::UICanvas>();
        BuildTopBar();
        BuildStick();
        BuildSkills();
        // The world steps once with the controls in place before AttachAbilities reaches the pane
        // through its Instance().
        world.Step();
        AttachAbilities();
        for (int f = 0; f < kFingers; ++f) {
            // Touch ids run from 1 to 10, and Frame must use the same f + 1 so that its moves
            // belong to these touches. The step that follows lets the presses be handled before
            // the first move arrives.
            input.State().InjectTouchDown(f + 1, FingerAt(f, 0));
        }
        world.Step();
    }

    static constexpr int kFingers = 10;

    // Finger f's place in frame n: circling around its own spot.
    static Vec2 FingerAt(int f, int n) {
        static const Vec2 spots[kFingers] = {{250, 250},  {760, 90},  {880, 90},   {640, 400},
                                             {900, 500},  {300, 600}, {1100, 300}, {500, 200},
                                             {1200, 650}, {80, 680}};
        // An angle of 0.3 radians per frame makes a full circle in about 21 frames, and adding f
        // keeps the fingers out of phase. The radius of 6 keeps them on their targets: finger 1
        // stays between x = 754 and 766, inside the first ability button's 700 to 800.
        const float a = 0.3f * static_cast<float>(n + f);
        return spots[f] + Vec2{std::cos(a), std::sin(a)} * 6.0f;
    }

    void Frame(int n) {
        for (int f = 0; f < kFingers; ++f) {
            input.State().InjectTouchMove(f + 1, FingerAt(f, n));
        }
        world.Step();
    }

    engine::World world;
    engine::NullRenderBackend backend;
    // The systems below are built from the world, and the interface from the renderer too, so this
    // declaration order must stay.
    engine::RenderSystem render{world, &backend};
    engine::UISystem ui{world, render};
    engine::InputSystem input{world};
    SceneObject* canvas = nullptr;
    // Filled by Box with each rectangle it makes, 83 in all: 40 in the top bar, 4 for the stick
    // and 39 for the skills. The canvas itself is not among them. The pointers are borrowed from
    // objects of the world.
    std::vector<engine::UIRect*> rects;

private:
    SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size,
                     Vec2 pivot = {0, 0}) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<engine::UIRect>();
        // Both anchors sit on the parent's (0, 0) corner, so positions below are plain offsets
        // within the parent. The top bar at y = 600 with height 120 thus ends at 720.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        rects.push_back(r);
        return o;
    }
    engine::UIImage* Picture(const char* picture, SceneObject* parent, Vec2 at, Vec2 size) {
        // A new sprite is made on each call, even for a repeated name, so the nine buff icons do
        // not share one object.
        auto sprite = std::make_shared<engine::ShapeSprite>();
        sprite->name = picture;
        auto* image = Box(picture, parent, at, size)->AddComponent<engine::UIImage>();
        image->SetSprite(sprite);
        return image;
    }
    engine::UIText* Label(const char* text, SceneObject* parent, Vec2 at, Vec2 size) {
        auto* label = Box("Label", parent, at, size)->AddComponent<engine::UIText>();
        label->SetText(text);
        label->SetOutline(engine::Color::Black(), 1.5f);
        return label;
    }

    void BuildTopBar() {
        SceneObject* bar = Box("TopBar", canvas, {0, 600}, {1280, 120});
        Picture("bar_frame", bar, {20, 60}, {600, 40});
        // Inset by 4 on each side of the frame: 20 + 4 = 24 across, and 600 - 8 = 592 wide.
        engine::UIImage* fill = Picture("bar_fill_hp", bar, {24, 64}, {592, 32});
        fill->SetFillMethod(engine::UIImage::FillMethod::HORIZONTAL);
        fill->SetFillAmount(0.6f);
        Label("75/120", bar, {20, 60}, {600, 40});
        for (int i = 0; i < 10; ++i) {
            SceneObject* bullet =
                Box("BulletItem", bar, {640.0f + 26.0f * static_cast<float>(i), 70}, {24, 32});
            bullet->AddComponent<engine::UIImage>();
            Picture("bullet_highlight", bullet, {0, 0}, {24, 32});
        }
        Label("7/30", bar, {910, 70}, {80, 32});
        for (int i = 0; i < 9; ++i) {
            Picture("buff_st01", bar, {20.0f + 60.0f * static_cast<float>(i), 4}, {52, 52});
        }
        Label("12:34", bar, {1160, 70}, {100, 40});
        SceneObject* gallery = Box("WeaponGallery", bar, {1000, 4}, {240, 56});
        for (const char* w : {"weapon_pistol", "weapon_smg", "weapon_shotgun", "weapon_melee"}) {
            // The four weapon pictures lie on top of each other, each filling the gallery.
            Picture(w, gallery, {0, 0}, {240, 56});
        }
    }

    void BuildStick() {
        SceneObject* area = Box("Stick", canvas, {0, 0}, {600, 560});
        area->AddComponent<engine::PointerTrigger>();
        // The centred pivot puts the middle of the base at (250, 250), which is finger 0's spot.
        SceneObject* base = Box("Base", area, {250, 250}, {240, 240}, {0.5f, 0.5f});
        base->AddComponent<engine::UIImage>();
        SceneObject* knob = Box("Stick", base, {0, 0}, {90, 90}, {0.5f, 0.5f});
        knob->AddComponent<engine::UIImage>();
        SceneObject* jump = Box("ButtonJump", area, {480, 40}, {96, 96});
        jump->AddComponent<engine::UIImage>();
        jump->AddComponent<engine::UIButton>();
        // Added last, when the trigger, the base with its knob and the jump button already exist
        // beneath the area.
        area->AddComponent<game::QuickControlBehaviour>();
    }

    void BuildSkills() {
        overlay = Box("Overlay", canvas, {0, 0}, {1280, 720});
        Box("PointTarget", overlay, {0, 0}, {60, 60}, {0.5f, 0.5f})->SetActive(false);
        Box("AreaTarget", overlay, {0, 0}, {120, 60}, {0.5f, 0.5f})->SetActive(false);
        // The overlay and its two targets start inactive, yet Box has recorded their rectangles,
        // so they still count in the hit tests.
        overlay->SetActive(false);
        SceneObject* pane = Box("SkillPane", canvas, {0, 0}, {1280, 160});
        for (int i = 0; i < 7; ++i) {
            SceneObject* b =
                Box("Button", pane, {700.0f + 120.0f * static_cast<float>(i), 40}, {100, 100});
            b->AddComponent<engine::PointerTrigger>();
            // Picture names the object after its sprite, so the object is renamed here while the
            // sprite keeps its picture name. The mask below is treated the same way.
            Picture("ability_heal", b, {0, 0}, {100, 100})->Owner()->SetName("Icon");
            engine::UIImage* mask = Picture("cooldown_mask", b, {0, 0}, {100, 100});
            mask->Owner()->SetName("CooldownMask");
            mask->SetFillMethod(engine::UIImage::FillMethod::RADIAL);
            SceneObject* box = Box("AmountBox", b, {60, 0}, {40, 30});
            Label("", box, {0, 0}, {40, 30});
            b->AddComponent<game::AbilityItemBehaviour>();
        }
        pane->AddComponent<game::AbilityControlPaneBehaviour>()->paneTargetOverlay = overlay;
    }

    // Abilities forever cooling down, with charges: their masks and labels change each frame.
    void AttachAbilities() {
        std::vector<game::ActorAbilityBehaviour*> abis;
        for (int i = 0; i < 7; ++i) {
            auto* a = world.CreateObject("Ability")->AddComponent<BenchAbility>();
            a->abilityId = "Skill";
            // Even buttons cast at once and odd ones aim at the ground, giving four of the first
            // type and three of the second.
            a->castType = i % 2 == 0 ? game::ActorAbilityBehaviour::CAST_TYPE::INSTANT
                                     : game::ActorAbilityBehaviour::CAST_TYPE::GROUND_TARGET;
            a->cooldown = 1e9f;
            // The end time lies far beyond the seconds a run simulates, so the cooldown does not
            // finish while measuring.
            a->timeEndCooldown = 1e9f;
            a->maximumCharges = 3;
            a->currentCharges = 2;
            abis.push_back(a);
        }
        game::AbilityControlPaneBehaviour::Instance()->Attach(abis);
    }

    SceneObject* overlay = nullptr;
};

// Calls run in three phases: 30 warm-up passes, 100 passes with allocations counted, then the
// timed loop. Counting stays outside the timed loop so its figure covers a fixed number of passes.
// The frame number restarts at 0 in each phase, so the finger positions are the same from run to
// run.
template <class Run>
void Measure(benchmark::State& state, Hud& hud, Run run) {
    for (int i = 0; i < 30; ++i) {
        run(i);  // warm-up: buffers and caches grow to size
    }
    constexpr int kCountedFrames = 100;
    const long before = bench_support::Allocations();
    for (int i = 0; i < kCountedFrames; ++i) {
        run(i);
    }
    const long allocated = bench_support::Allocations() - before;
    int n = 0;
    for (auto _ : state) {
        run(n++);
    }
    state.counters["allocs/frame"] = static_cast<double>(allocated) / kCountedFrames;
    // Shows the last overlay built. The hit test pass builds none, so there the figure comes from
    // the Hud's construction.
    state.counters["overlay items"] = static_cast<double>(hud.render.LastOverlay().Size());
    state.counters["rects"] = static_cast<double>(hud.rects.size());
}

void BM_UIFrame(benchmark::State& state) {
    Hud hud;
    Measure(state, hud, [&](int n) { hud.Frame(n); });
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_UIOverlayBuild(benchmark::State& state) {
    Hud hud;
    // The frame number is ignored: fingers and world stand still, leaving only the overlay build
    // to be timed.
    Measure(state, hud, [&](int) {
        hud.render.BuildOverlay();
        benchmark::DoNotOptimize(hud.render.LastOverlay().Size());
    });
}
BENCHMARK(BM_UIOverlayBuild)->Unit(benchmark::kMicrosecond);

// Ten points against every rectangle of the HUD, as a dispatcher finding the topmost would.
void BM_UIHitTests(benchmark::State& state) {
    Hud hud;
    Measure(state, hud, [&](int n) {
        int hits = 0;
        for (int f = 0; f < Hud::kFingers; ++f) {
            const Vec2 p = Hud::FingerAt(f, n);
            for (const engine::UIRect* r : hud.rects) {
                // Ten points against 83 rectangles make 830 calls per pass, with no early exit
                // after a hit.
                hits += r->Contains(p) ? 1 : 0;
            }
        }
        // Keeps the compiler from dropping the tests, since nothing else uses the total.
        benchmark::DoNotOptimize(hits);
    });
}
BENCHMARK(BM_UIHitTests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
