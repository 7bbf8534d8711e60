/*
 * Times one world step while pooled effects are in play and reports how many heap allocations each
 * step makes. A template effect is built once under an inactive parent, and the pool's effects are
 * cloned from it through a component copier that handles just the component types the template
 * holds. The benchmark sets up the battle, runs untimed frames until the pool has settled, and
 * then reads the allocation counter on both sides of the timed loop.
 */
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/World.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

#include "support/AllocationCounter.h"

// Counts heap allocations, so the benchmark can show what a frame of effects allocates once
// the pool is warm.


namespace {

using game::SpecialEffectBehaviour;
using game::SpecialEffectPool;

// Copies the few component types of the effect template for Instantiate.
class EffectCopier : public engine::ComponentCopier {
public:
    // Walks source and copy in step, matching children by index, so the copy must already have the
    // same child tree when this is called. A failure at any depth ends the whole walk with false
    // and leaves the components added so far in place.
    bool CopyComponents(const engine::SceneObject& source, engine::SceneObject& copy,
                        std::string& error) override {
        for (size_t i = 0; i < source.ComponentCount(); ++i) {
            const engine::Component* c = source.ComponentAt(i);
            if (auto* sfx = dynamic_cast<const SpecialEffectBehaviour*>(c)) {
                // The material is handed over rather than rebuilt, so the clones refer to the
                // template's one material.
                copy.AddComponent<SpecialEffectBehaviour>()->material = sfx->material;
            } else if (auto* animator = dynamic_cast<const engine::SkeletonAnimator*>(c)) {
                // Building from the source pose's model gives each clone its own animator without
                // another library lookup.
                copy.AddComponent<engine::SkeletonAnimator>(animator->Pose()->SharedModel());
            } else if (dynamic_cast<const engine::AudioSource*>(c) != nullptr) {
                copy.AddComponent<engine::AudioSource>();
            } else if (dynamic_cast<const engine::MeshDrawable*>(c) != nullptr) {
                copy.AddComponent<engine::MeshDrawable>();
            } else if (dynamic_cast<const engine::SkeletonSplit*>(c) != nullptr) {
                copy.AddComponent<engine::SkeletonSplit>()->SetEnabled(false);
            } else if (dynamic_cast<const engine::SkeletonMesh*>(c) != nullptr) {
                copy.AddComponent<engine::SkeletonMesh>();
            } else {
                // A component type added to the template needs its own branch above, or cloning
                // stops here.
                error = "unexpected component";
                return false;
            }
        }
        for (size_t i = 0; i < source.ChildCount(); ++i) {
            if (!CopyComponents(*source.Child(i), *copy.Child(i), error)) {
                return false;
            }
        }
        return true;
    }
};

// A battle's worth of effects: `endless` status auras standing over units spread along the
// field, plus one hit splash taken every frame and given back by itself.
struct EffectBattle {
    engine::World world;
    engine::RenderSystem render{world};
    EffectCopier copier;
    SpecialEffectPool* pool = nullptr;
    int frame = 0;

    explicit EffectBattle(int endless) {
        // The copier has to be in place before the pool clones its template.
        world.SetComponentCopier(&copier);
        world.CreateObject("DynamicObjects");
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
        engine::SceneObject* shelf = world.CreateObject("Templates");
        shelf->SetActive(false);
        pool = world.CreateObject("Pool")->AddComponent<SpecialEffectPool>();
        pool->effectTemplate = MakeTemplate(*shelf);
        // Leaves 40 effects beyond the standing auras for splashes that overlap; 1000 auras give
        // 1040.
        pool->initialQuanity = endless + 40;
        world.Step();
        // Lays the auras out in rows of 50: number 120 lands at x = 20 * 0.4 = 8.0 and y = 2 * 0.1
        // = 0.2.
        for (int i = 0; i < endless; ++i) {
            const float x = static_cast<float>(i % 50) * 0.4f;
            const float y = static_cast<float>(i / 50) * 0.1f;
            // The -1 marks an aura that stays, where the splash in Frame passes 0.
            pool->Take(SpecialEffectPool::PROFILE::STUN, {x, y, 0.0f}, -1)->SetDynamicDepth(true);
        }
    }

    engine::SceneObject* MakeTemplate(engine::SceneObject& shelf) {
        engine::SkeletonLibrary library;
        std::string error;
        auto model = library.Get("special_effect", error);
        engine::SceneObject* effect = world.CreateObject("Effect", &shelf);
        effect->AddComponent<SpecialEffectBehaviour>()->material =
            std::make_shared<engine::Material>("effect");
        effect->AddComponent<engine::AudioSource>();
        engine::SceneObject* skeleton = world.CreateObject("Skeleton", effect);
        skeleton->AddComponent<engine::SkeletonAnimator>(model);
        skeleton->AddComponent<engine::MeshDrawable>();
        skeleton->AddComponent<engine::SkeletonSplit>()->SetEnabled(false);
        skeleton->AddComponent<engine::SkeletonMesh>();
        return effect;
    }

    void Frame() {
        // The splash position repeats every 40 frames, running from 0 to 19.5; frame 45 gives 2.5.
        const float x = static_cast<float>(frame % 40) * 0.5f;
        pool->Take(SpecialEffectPool::PROFILE::GREEN_BLOOD_1, {x, 0.3f, 0.0f}, 0);
        world.Step();
        ++frame;
    }
};

void BM_EffectFrame(benchmark::State& state) {
    EffectBattle battle(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        battle.Frame();  // warm-up: every splash has come back at least once
    }
    // Read after the warm-up, so building the pool and its first growth are left out of the count.
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        battle.Frame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    // Counts the auras plus the one splash taken per frame, so 100 reports 101; earlier splashes
    // still playing are not included.
    state.counters["effects"] = static_cast<double>(state.range(0)) + 1.0;
}
// The run with 0 auras gives the cost of the splashes and the bare step, a baseline for the other
// two.
BENCHMARK(BM_EffectFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
