// Cost of one frame of projectiles in flight: 500 piercing shots over a crowd of 1,000
// zombies in eight lanes, each shot moving, scanning its contact box and judging what it
// touches. "hover" shots stand still inside the crowd, so after their first frame every scan
// finds targets it has already hit (the scan and its filters alone); "fly" shots cross the
// crowd at 15 units a second, hitting new zombies, ending and being launched again from the
// pool. The projectiles carry no skeleton: animating them is the animation benchmark's part.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/WorldData.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/frontend/GameComponentTypes.h"

#include "support/AllocationCounter.h"

// A named namespace, as the game's own classes have: type checks of types with internal
// linkage compare names and would weigh on the figures.
namespace bench_projectiles {

using engine::Vec3;
using Flag = game::TargetCategory::FLAGS;

constexpr int kTargets = 1000;
constexpr int kProjectiles = 500;
constexpr float kColumnSpacing = 0.6f;
constexpr float kLaneSpacing = 0.8f;

constexpr const char* kProjectileTemplate = R"({"name": "Projectile",
  "components": [{"type": "ProjectileAttribute"}, {"type": "ProjectileBehaviour"}],
  "children": [{"name": "BoxContact", "components": [
    {"type": "ColliderBox", "size": [0.3, 0.3], "trigger": true}]}]})";

class BenchZombie : public game::ActorBehaviour {
public:
    bool IsAlive() const override { return true; }
    void UseBody(engine::Collider* body) {
        cldBody = body;
        cldContact = body;
    }
};

struct Battlefield {
    Battlefield() {
        world.Time().SetFixedStep(1.0f / 60.0f);
        game::ActorHelpers::Init();
        data.Files().AddInline("templates/projectile.json", kProjectileTemplate);
        world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
        hero = MakeActor("Hero", "player-1", {-2, 0, 0});
        for (int i = 0; i < kTargets; ++i) {
            MakeActor("Zombie", "zombie",
                      {kColumnSpacing * float(i / 8), kLaneSpacing * float(i % 8), 0.0f});
        }
        engine::SceneObject* holder = world.CreateObject("Pool");
        world.CreateObject("Pool_Type_1", holder);
        world.CreateObject("Pool_Type_2", holder);
        pool = holder->AddComponent<game::ProjectilePool>();
        pool->initialNumbers = {kProjectiles, 0};
        pool->templateProjectile = {data.Templates().Load("projectile.json"), nullptr};
        world.Step();
        world.StartRoutine(pool, pool->Initialize());
        while (!pool->Ready()) {
            world.Step();
        }
    }

    game::ActorBehaviour* MakeActor(const char* name, const char* owner, Vec3 at) {
        engine::SceneObject* node = world.CreateObject(name);
        node->SetLocalPosition(at);
        node->SetLayer(engine::PhysicsLayers::ACTOR);
        auto* record = node->AddComponent<game::UnitAttribute>();
        record->ownerId = owner;
        record->targetFlag = Flag::GROUND;
        auto* body = node->AddComponent<engine::ColliderBox>(
            engine::ColliderBoxDef{.size = {0.4f, 0.5f}, .offset = {0, 0}, .trigger = true});
        auto* actor = node->AddComponent<BenchZombie>();
        actor->UseBody(body);
        return actor;
    }

    // Shot n starts in lane n % 8, spread along the crowd when it hovers, at the left when
    // it flies; flights last long enough to cross the whole crowd.
    game::ProjectileAttribute::BuildData Shot(int n, bool fly) const {
        game::ProjectileAttribute::BuildData d;
        d.scale = 1.0f;
        d.owner = hero;
        const float x = fly ? -1.0f - 0.05f * float(n / 8) : 0.15f * float(n / 8);
        d.position = {x, kLaneSpacing * float(n % 8), 0.2f};
        d.speed = fly ? 15.0f : 0.0f;
        d.timeLife = fly ? 6.0f : 1.0e6f;
        d.damage = 1.0f;
        d.piercing = true;
        d.hitBoxWidth = 0.3f;
        d.targetAllowed = game::TargetCategory{Flag::GROUND, Flag::ENEMY, Flag::ALIVE};
        return d;
    }

    // Keeps `count` shots out: every one that came back is launched again.
    void Refill(bool fly) {
        while (pool->IdleCount(0) > 0) {
            pool->Launch(Shot(launched++, fly));
        }
    }

    engine::World world;
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles("/nonexistent-assets"),
                           game::RegisterGameComponentTypes};
    game::ActorBehaviour* hero = nullptr;
    game::ProjectilePool* pool = nullptr;
    int launched = 0;
};

void BM_ProjectileFrame(benchmark::State& state) {
    const bool fly = state.range(0) == 1;
    Battlefield field;
    // Warm-up: every shot has flown, hit and (when flying) come back and gone out again.
    for (int i = 0; i < 800; ++i) {
        field.Refill(fly);
        field.world.Step();
    }
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        field.Refill(fly);
        field.world.Step();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) / frames);
    state.counters["per projectile"] = benchmark::Counter(
        frames * kProjectiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(fly ? "fly" : "hover");
}
BENCHMARK(BM_ProjectileFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace bench_projectiles

BENCHMARK_MAIN();
