// Cost of the actor hit queries on a crowded battlefield: zombies in eight lanes, each with a
// trigger circle on the actor layer and a box body, as the movement checks and the AI run them
// once per zombie per frame. "allocs" counts heap allocations per iteration after a warm-up
// round.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/GameConstants.h"

#include "support/AllocationCounter.h"

// A named namespace, as the game's own classes have: type checks of types with internal
// linkage compare names and would weigh on the figures.
namespace bench_hit {

using engine::Vec2;
using engine::Vec3;
using Flag = game::TargetCategory::FLAGS;

// Runs `round` once to warm up, then per iteration, and reports allocations per iteration.
template <class Round>
void CountingAllocations(benchmark::State& state, Round round) {
    round();
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        round();
    }
    const long allocated = bench_support::Allocations() - before;
    state.counters["allocs"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

class BenchZombie : public game::ActorBehaviour {
public:
    bool IsAlive() const override { return true; }
    bool BlockPathing() const override { return true; }
};

// A world of `count` zombies spread over eight lanes, 0.6 apart along each lane.
struct Battlefield {
    explicit Battlefield(int count) {
        game::ActorHelpers::Init();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* node = world.CreateObject("zombie");
            node->SetLocalPosition({0.6f * float(i / 8), 0.8f * float(i % 8), 0.0f});
            node->SetLayer(engine::PhysicsLayers::ACTOR);
            auto* record = node->AddComponent<game::UnitAttribute>();
            record->ownerId = "zombie";
            record->targetFlag = Flag::GROUND;
            node->AddComponent<engine::ColliderCircle>(
                engine::ColliderCircleDef{.radius = 0.25f, .trigger = true});
            bodies.push_back(node->AddComponent<engine::ColliderBox>(
                engine::ColliderBoxDef{.size = {0.4f, 0.2f}, .trigger = true}));
            zombies.push_back(node->AddComponent<BenchZombie>());
        }
        world.Step();
    }

    engine::World world;
    engine::PhysicsWorld2D physics{world};
    std::vector<BenchZombie*> zombies;
    std::vector<engine::Collider*> bodies;
};

void BM_PathScanEveryZombie(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    const game::TargetCategory pathing(game::GameConstants::PATHING_ALLIES_CATEGORY);
    game::ActorHelpers::ColliderList hits;
    hits.reserve(game::ActorHelpers::RESULT_CAPACITY);
    CountingAllocations(state, [&] {
        for (size_t i = 0; i < field.zombies.size(); ++i) {
            hits.clear();
            const Vec3 next = field.zombies[i]->Owner()->WorldPosition() + Vec3(-0.05f, 0.0f, 0.0f);
            game::ActorHelpers::PathScanCollider(hits, field.zombies[i], field.bodies[i], next,
                                                 0.0f, pathing);
            benchmark::DoNotOptimize(hits.data());
        }
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PathScanEveryZombie)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CircleScanEveryZombie(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    const game::TargetCategory targets{Flag::GROUND, Flag::ENEMY, Flag::ALIVE};
    game::ActorHelpers::ActorList hits;
    hits.reserve(game::ActorHelpers::RESULT_CAPACITY);
    CountingAllocations(state, [&] {
        for (BenchZombie* zombie : field.zombies) {
            hits.clear();
            game::ActorHelpers::HitScanCircle(hits, zombie, zombie->Owner()->WorldPosition(), 1.0f,
                                              targets);
            benchmark::DoNotOptimize(hits.data());
        }
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CircleScanEveryZombie)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CheckClearLine(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    const game::TargetCategory pathing(game::GameConstants::PATHING_ALLIES_CATEGORY);
    BenchZombie* from = field.zombies.back();
    BenchZombie* to = field.zombies.front();
    CountingAllocations(state, [&] {
        benchmark::DoNotOptimize(game::ActorHelpers::CheckClearActor(from, to, 0.3f, pathing));
    });
}
BENCHMARK(BM_CheckClearLine)->Arg(1000)->Arg(10000);

}  // namespace bench_hit

BENCHMARK_MAIN();
