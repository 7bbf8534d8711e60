// The 2D physics queries over fields of 100, 1,000 and 10,000 colliders at one collider per
// four square units: a query of fixed size meets about the same number of colliders in every
// field, so its time should grow with the depth of the broadphase tree, not with the count.
// "allocs" counts heap allocations per iteration inside the timed loop. The trigger-contact
// benchmarks at the end measure the contact upkeep of crowds: colliders piled on one spot (as
// zombies pile up at the wall) and a dense crowd that moves every frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/TriggerContactListener.h"
#include "engine/scene/World.h"

#include "support/AllocationCounter.h"

namespace {

using engine::Collider;
using engine::Vec2;
using engine::Vec3;

constexpr int PROBES = 1024;
const engine::LayerMask ACTOR = engine::LayerBit(engine::PhysicsLayers::ACTOR);

// A square field of `count` colliders of the four kinds at random spots and angles, half of
// them triggers, and random probe points and directions inside it.
struct Field {
    engine::World world{7};
    engine::PhysicsWorld2D physics{world};
    std::vector<engine::SceneObject*> nodes;
    std::vector<Vec2> probes;
    std::vector<Vec2> directions;
    float side;

    explicit Field(int count) : side(2.0f * std::sqrt(static_cast<float>(count))) {
        engine::Random& rng = world.Rng();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* node = world.CreateObject("collider");
            node->SetLayer(engine::PhysicsLayers::ACTOR);
            node->SetLocalPosition({rng.Range(0.0f, side), rng.Range(0.0f, side), 0});
            node->SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
            AddShape(*node, i);
            nodes.push_back(node);
        }
        for (int i = 0; i < PROBES; ++i) {
            probes.push_back({rng.Range(0.0f, side), rng.Range(0.0f, side)});
            const float angle = rng.Range(0.0f, 6.2831853f);
            directions.push_back({std::cos(angle), std::sin(angle)});
        }
        world.Step();
    }

    static void AddShape(engine::SceneObject& node, int i) {
        const bool trigger = i % 2 == 0;
        static const Vec2 triangle[] = {{-0.3f, -0.3f}, {0.4f, -0.2f}, {0.0f, 0.4f}};
        switch (i % 4) {
            case 0:
                node.AddComponent<engine::ColliderBox>(
                    engine::ColliderBoxDef{.size = {0.6f, 0.4f}, .trigger = trigger});
                break;
            case 1:
                node.AddComponent<engine::ColliderCircle>(
                    engine::ColliderCircleDef{.radius = 0.3f, .trigger = trigger});
                break;
            case 2:
                node.AddComponent<engine::ColliderCapsule>(
                    engine::ColliderCapsuleDef{.size = {0.3f, 0.8f}, .trigger = trigger});
                break;
            default:
                node.AddComponent<engine::ColliderPolygon>(
                    engine::ColliderPolygonDef{.points = triangle, .trigger = trigger});
                break;
        }
    }
};

// Runs `query(i)` per iteration and reports hits per query and allocations per iteration.
template <class Query>
void RunQuery(benchmark::State& state, Query query) {
    size_t hits = 0;
    size_t i = 0;
    query(0);  // the first move grows the list of moved colliders once
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        const size_t found = query(i++ % PROBES);
        benchmark::DoNotOptimize(found);
        hits += found;
    }
    const long allocated = bench_support::Allocations() - before;  // before the counters allocate
    const double iterations = static_cast<double>(state.iterations());
    state.counters["hits"] = static_cast<double>(hits) / iterations;
    state.counters["allocs"] = static_cast<double>(allocated) / iterations;
}

void CollidersInCircle(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    Collider* out[50];
    RunQuery(state, [&](size_t i) {
        return field.physics.CollidersInCircle(field.probes[i], 1.5f, ACTOR, out);
    });
}

void CollidersInBox(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    Collider* out[50];
    RunQuery(state, [&](size_t i) {
        return field.physics.CollidersInBox(field.probes[i], {3.0f, 2.0f}, 30.0f, ACTOR, out);
    });
}

void SweepCircle(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    engine::SweepHit out[50];
    RunQuery(state, [&](size_t i) {
        return field.physics.SweepCircle(field.probes[i], 0.5f, field.directions[i], 5.0f, ACTOR,
                                         out);
    });
}

// The pooled-probe pattern: move a trigger box, then ask what it touches.
void CollidersTouching(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    engine::SceneObject* probe = field.world.CreateObject("probe");
    Collider* box = probe->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {2.0f, 1.0f}, .trigger = true});
    const engine::ColliderFilter filter{
        .useTriggers = true, .useLayerMask = true, .layerMask = ACTOR};
    Collider* out[50];
    RunQuery(state, [&](size_t i) {
        probe->SetLocalPosition(Vec3(field.probes[i]));
        return field.physics.CollidersTouching(*box, filter, out);
    });
}

void DistanceBetweenColliders(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    RunQuery(state, [&](size_t i) {
        Collider* a = field.nodes[i % field.nodes.size()]->FindComponent<Collider>();
        Collider* b = field.nodes[(i + 1) % field.nodes.size()]->FindComponent<Collider>();
        return static_cast<size_t>(a->DistanceTo(*b).distance > 0.0f);
    });
}

// Bounds of a collider whose node just moved, so its shape is rebuilt each time.
void WorldBoundsAfterMove(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    engine::SceneObject* node = field.nodes[0];
    RunQuery(state, [&](size_t i) {
        node->SetLocalPosition(Vec3(field.probes[i]));
        return static_cast<size_t>(node->FindComponent<Collider>()->WorldBounds().Size().x > 0.0f);
    });
}

// One frame in which every collider moves a little: broadphase sync and trigger contacts.
// This one grows with the count by nature; its time per collider should stay flat.
void FrameWithAllMoving(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    float step = 0.03f;
    auto moveAll = [&] {
        for (engine::SceneObject* node : field.nodes) {
            node->SetLocalPosition(node->LocalPosition() + Vec3(step, 0.0f, 0.0f));
        }
        step = -step;
        field.world.Step();
    };
    moveAll();  // the first frame grows the work lists to their steady size
    moveAll();
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        moveAll();
    }
    const long allocated = bench_support::Allocations() - before;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

// Counts the contacts its object's colliders hear of.
class ContactCounter : public engine::Component, public engine::TriggerContactListener {
public:
    explicit ContactCounter(long& count) : count_(count) {}
    void TriggerContactBegan(Collider&, Collider&) override { ++count_; }
    void TriggerContactEnded(Collider&, Collider&) override { ++count_; }

private:
    long& count_;
};

// `count` trigger circles of radius 0.3 on nodes placed by `at(i)`; each node gets a contact
// counter first when `listen` is set.
struct Crowd {
    engine::World world{7};
    engine::PhysicsWorld2D physics{world};
    std::vector<engine::SceneObject*> nodes;
    long heard = 0;

    template <class At>
    Crowd(int count, bool colliders, bool listen, At at) {
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* node = world.CreateObject("zombie");
            node->SetLayer(engine::PhysicsLayers::ACTOR);
            node->SetLocalPosition(at(i));
            if (listen) {
                node->AddComponent<ContactCounter>(heard);
            }
            if (colliders) {
                node->AddComponent<engine::ColliderCircle>(
                    engine::ColliderCircleDef{.radius = 0.3f, .trigger = true});
            }
            nodes.push_back(node);
        }
    }
};

// A listening trigger far from everything else.
void AddListeningZone(engine::World& world, long& heard) {
    engine::SceneObject* zone = world.CreateObject("zone");
    zone->SetLocalPosition({-100.0f, -100.0f, 0.0f});
    zone->AddComponent<ContactCounter>(heard);
    zone->AddComponent<engine::ColliderCircle>(
        engine::ColliderCircleDef{.radius = 1.0f, .trigger = true});
}

// The first four frames of `range(0)` triggers piled on one spot: every pair overlaps, so the
// work must follow the pairs somebody hears of and nothing more. range(1) is 0 for no listener,
// 1 for a listener on every one, 2 for none in the pile but one listening trigger elsewhere.
void TriggerPileUp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    long heard = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(count, true, state.range(1) == 1, [](int i) {
            return Vec3(0.001f * static_cast<float>(i % 7), 0.0f, 0.0f);
        });
        if (state.range(1) == 2) {
            AddListeningZone(crowd->world, crowd->heard);
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 4; ++frame) {
            crowd->world.Step();
        }
        state.PauseTiming();
        heard = crowd->heard;
        crowd.reset();
        state.ResumeTiming();
    }
    state.counters["heard"] = static_cast<double>(heard);
}

// One frame of a dense crowd of `range(0)` zombies in eight lanes, every one stepping left:
// range(1) is 0 for bare nodes, 1 for a trigger circle each (and one listening trigger away
// from the crowd, as the battlefield always has some), 2 for circles with listeners.
void DenseCrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    engine::Random rng(11);
    Crowd crowd(count, mode >= 1, mode == 2, [&](int i) {
        // About 25 zombies per square unit: each circle overlaps some 25 others.
        const float lane = static_cast<float>(i % 8);
        const float along = rng.Range(0.0f, static_cast<float>(count) / 200.0f);
        return Vec3(along, lane + rng.Range(-0.5f, 0.5f), 0.0f);
    });
    if (mode == 1) {
        AddListeningZone(crowd.world, crowd.heard);
    }
    float step = -0.02f;
    auto frame = [&] {
        for (engine::SceneObject* node : crowd.nodes) {
            node->SetLocalPosition(node->LocalPosition() + Vec3(step, 0.0f, 0.0f));
        }
        step = -step;
        crowd.world.Step();
    };
    for (int i = 0; i < 3; ++i) {
        frame();  // the first frames find every pair and grow the work lists
    }
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        frame();
    }
    const long allocated = bench_support::Allocations() - before;
    state.counters["allocs"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["heard"] = static_cast<double>(crowd.heard);
}

}  // namespace

BENCHMARK(CollidersInCircle)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CollidersInBox)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(SweepCircle)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CollidersTouching)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(DistanceBetweenColliders)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(WorldBoundsAfterMove)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(FrameWithAllMoving)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerPileUp)
    ->ArgsProduct({{250, 500, 1000, 2000}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DenseCrowdFrame)->ArgsProduct({{10000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
