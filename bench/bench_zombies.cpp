// Cost of one simulation frame of a zombie crowd: N zombies of the first kind from the shipped
// template (with their bite, grab and three passives) walk their legs on the eight lanes and
// fight a line of wall segments, a hero standing behind it. Per zombie and frame: the AI (its
// order, its look for the hero, the melee reflex), movement, the swing and its strike, the
// animation of its skeleton and, for every tenth zombie, a heal over time ticking. Nothing is
// drawn.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/WorldData.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/zombies/ZombieAIBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"
#include "support/AllocationCounter.h"

namespace bench_zombies {

using engine::Vec3;

constexpr int kLanes = 8;
constexpr float kLaneSpacing = 0.8f;
constexpr float kFirstLane = 1.4f;
// The crowd stands from just right of the wall to 30 units out, as the waves spread it.
constexpr float kCrowdStart = 1.0f;
constexpr float kCrowdDepth = 30.0f;
constexpr float kWallX = 0.0f;
constexpr int kWarmUpFrames = 240;
// A fixed count, so that two builds measure the same frames of the same crowd.
constexpr int kMeasuredFrames = 120;

struct Battlefield {
    explicit Battlefield(int count) {
        world.Time().SetFixedStep(1.0f / 60.0f);
        world.Rng().Seed(3);
        render.SetFrameWanted(false);
        game::ActorHelpers::Init();
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
        game::PlaceholderSounds::BuildSoundManager(world);
        auto* effects = world.CreateObject("SpecialEffectPool")->AddComponent<game::SpecialEffectPool>();
        effects->effectTemplate = data.Templates().Load("special_effect.json");
        // The battle scene's 24, and one for the heal glow every tenth zombie wears.
        effects->initialQuanity = 24 + count / 10;
        engine::SceneObject* segment = data.Templates().Load("wall_segment.json");
        engine::SceneObject* zombie = data.Templates().Load("zombie01.json");
        engine::SceneObject* hero = data.Templates().Load("hero_brak.json");
        if (segment == nullptr || zombie == nullptr || hero == nullptr) {
            std::fprintf(stderr, "templates: %s\n", data.Templates().LastErrors().Summary().c_str());
            std::abort();
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            engine::SceneObject* wall = world.Instantiate(*segment);
            wall->SetLocalPosition({kWallX, LaneY(lane), 0.0f});
            // The wall must outlast the measurement.
            wall->FindComponent<game::BuildingAttribute>()->dataHitpoint.baseValue = 1e9f;
            walls.push_back(wall->FindComponent<game::BuildingBehaviour>());
        }
        engine::SceneObject* h = world.Instantiate(*hero);
        h->SetLocalPosition({kWallX - 2.0f, LaneY(3), 0.0f});
        defender = h->FindComponent<game::HeroBehaviour>();
        engine::SceneObject* enemies = world.CreateObject("Enemies");
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* z = world.Instantiate(*zombie, enemies);
            const float depth = kCrowdDepth * static_cast<float>(i / kLanes) /
                                static_cast<float>(count / kLanes + 1);
            z->SetLocalPosition({kCrowdStart + depth, LaneY(i % kLanes), 0.0f});
            auto* record = z->FindComponent<game::ZombieAttribute>();
            record->level = 20;
            record->dataHitpoint.baseValue = 1e7f;
            // Strike effects and sounds are the effect pool's and the mixer's costs.
            record->attackEffect = 0;
            record->attackEffectAlt = 0;
            z->FindChild("Sounds")->SetName("Muted");
            zombies.push_back(z->FindComponent<game::ZombieBehaviour>());
        }
        world.Step();
        world.Step();
        // What the battle does at its start.
        for (game::BuildingBehaviour* wall : walls) {
            wall->RefreshStatus();
        }
        defender->RefreshStatus();
        for (size_t i = 0; i < zombies.size(); i += 10) {
            game::HealBuffBehaviour::ApplyOn(nullptr, zombies[i], 1.0f, 1e6f);
        }
    }
    static float LaneY(int lane) { return kFirstLane - kLaneSpacing * static_cast<float>(lane); }

    int Attacking() const {
        int n = 0;
        for (const game::ZombieBehaviour* z : zombies) {
            n += z->IsAttacking() ? 1 : 0;
        }
        return n;
    }

    engine::World world;
    engine::NullRenderBackend backend;
    // A headless run that wants no picture: skeletons pose, but build no geometry.
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    std::vector<game::ZombieBehaviour*> zombies;
    std::vector<game::BuildingBehaviour*> walls;
    game::HeroBehaviour* defender = nullptr;
};

void BM_ZombieFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Battlefield field(count);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        field.world.Step();
    }
    bench_support::TraceSites();
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        field.world.Step();
    }
    const long allocated = bench_support::Allocations() - allocations;
    bench_support::ReportSites(("ZombieFrame/" + std::to_string(count)).c_str(), static_cast<long>(state.iterations()));
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["attacking"] = benchmark::Counter(field.Attacking());
    // The effects the pool holds at the end: had it grown while measuring, allocs_per_frame shows it.
    state.counters["effects_made"] = static_cast<double>(game::SpecialEffectPool::Instance()->Made());
}
BENCHMARK(BM_ZombieFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench_zombies

BENCHMARK_MAIN();
