// Cost of copying a zombie-sized template (the spawner and the pools do this) and of loading
// one from JSON.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/World.h"

namespace {

// Holds plain numbers, a list and a string, so that a copy has to deal with heap-owning fields as
// well as simple ones.
class Stats : public engine::Component {
public:
    float hitPoints = 0.0f;
    float speed = 0.0f;
    std::vector<float> bonuses;
    std::string ownerId;
    static void DescribeFields(engine::FieldList<Stats>& f) {
        // These names are the keys used in the JSON of kZombie; a renamed field has to change in
        // both places.
        f.Add("hitPoints", &Stats::hitPoints)
            .Add("speed", &Stats::speed)
            .Add("bonuses", &Stats::bonuses)
            .Add("ownerId", &Stats::ownerId);
    }
};

class Links : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;
    engine::Ref<Stats> stats;
    std::vector<engine::Ref<engine::SceneObject>> sounds;
    static void DescribeFields(engine::FieldList<Links>& f) {
        f.Add("body", &Links::body).Add("stats", &Links::stats).Add("sounds", &Links::sounds);
    }
};

// Eleven objects with five components among them. Reference paths start at the object that holds
// the component: "." is that object, "BoxBody" a child, and "../BoxBody" on Skeleton goes up to
// Zombie and down to a sibling. All of them stay inside the tree.
constexpr const char* kZombie = R"({"name": "Zombie", "components": [
    {"type": "Stats", "hitPoints": 100, "speed": 1.5, "bonuses": [1, 2, 3], "ownerId": "enemy"},
    {"type": "Links", "body": "BoxBody", "stats": ".", "sounds": ["Sounds/Hit1", "Sounds/Hit2"]}],
  "children": [
    {"name": "Skeleton", "components": [{"type": "Links", "body": "../BoxBody"}]},
    {"name": "BoxBody"}, {"name": "BoxContact"}, {"name": "Shadow"},
    {"name": "Abilities", "children": [
        {"name": "Skill01", "components": [{"type": "Stats"}, {"type": "Links", "stats": "."}]}]},
    {"name": "Sounds", "children": [{"name": "Hit1"}, {"name": "Hit2"}, {"name": "Death"}]}]})";

struct Setup {
    engine::World world;
    engine::ComponentRegistry registry;
    engine::AssetFiles files{"/nonexistent"};
    // Built from the three members above, so it must stay declared after them.
    engine::TemplateLibrary templates{world, registry, files};

    Setup() {
        registry.Register<Stats>("Stats");
        registry.Register<Links>("Links");
        world.SetComponentCopier(&registry);
        // The key carries the "templates/" folder, while the benchmarks ask Load for plain
        // "zombie.json".
        files.AddInline("templates/zombie.json", kZombie);
    }
};

void BM_InstantiateZombie(benchmark::State& state) {
    Setup setup;
    engine::SceneObject* prototype = setup.templates.Load("zombie.json");
    engine::SceneObject* container = setup.world.CreateObject("Enemies");
    for (auto _ : state) {
        engine::SceneObject* copy = setup.world.Instantiate(*prototype, container);
        benchmark::DoNotOptimize(copy);
        // Removing the copy is left out of the time, and doing it on every pass keeps copies from
        // piling up under Enemies.
        state.PauseTiming();
        setup.world.Destroy(copy);
        setup.world.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateZombie);

void BM_LoadZombieTemplate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new Setup for each pass means Load finds nothing left by an earlier one. It is held by
        // pointer so that reset() can tear it down while the clock is stopped; a plain local would
        // be destroyed after ResumeTiming.
        auto setup = std::make_unique<Setup>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(setup->templates.Load("zombie.json"));
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadZombieTemplate);

}  // namespace

BENCHMARK_MAIN();
