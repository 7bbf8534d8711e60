#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/render/MeshDrawable.h"
#include "engine/scene/World.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"

#include "support/AllocationCounter.h"

// Counts heap allocations, so the benchmark can show that a frame of walking, attacking units
// allocates nothing once the crowd is warmed up.


namespace {

constexpr const char* kSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "position": [0, 0.5] },
             { "name": "arm", "parent": "body", "position": [0.1, 0.2] } ],
  "slots": [ { "name": "torso", "bone": "body", "attachment": "torso" } ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "torso", "name": "torso", "shape": "rectangle", "size": [0.3, 0.5] } ] } ],
  "animations": [
    { "name": "walk", "duration": 1,
      "channels": [ { "bone": "body", "property": "rotation", "keys": [[0, 0], [0.5, 5], [1, 0]] } ] },
    { "name": "attack", "duration": 0.5,
      "channels": [ { "bone": "arm", "property": "rotation", "keys": [[0, 0], [0.5, -90]] } ],
      "cues": [ { "name": "attack_point", "time": 0.3 } ] }
  ]
})";

// A zombie in its simplest form: walks left and swings without pause, launching at the cue.
class MarchingUnit : public game::UnitBehaviour {
public:
    MarchingUnit() {
        animMove = "walk";
        animIdle = "walk";
        animAttack = "attack";
    }
    void AnimationCompleteHandler(engine::TrackPlayback& entry) override {
        if (entry.Track() == SKELETON_SIDE) {
            animAttackStarted = false;
            ResetAltState().Attack();
        }
    }
    void AnimationEventHandler(engine::TrackPlayback&,
                               const engine::KeyframeAnimation::Cue&) override {
        AttackLaunch();
    }
    void AttackLaunch() override { ++launches; }
    long launches = 0;
};

std::vector<MarchingUnit*> MakeCrowd(engine::World& world, int count) {
    std::vector<MarchingUnit*> units;
    std::string error;
    auto model = engine::SkeletonLoader::LoadText(kSkeleton, "bench", error);
    if (model == nullptr) {
        fmt::print(stderr, "bench skeleton: {0}\n", error);
        std::abort();
    }
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* root = world.CreateObject("Zombie");
        root->SetLocalPosition({10.0f, static_cast<float>(i % 8) * 0.5f, 0.0f});
        auto* record = root->AddComponent<game::UnitAttribute>();
        record->hitPoint = 100.0f;
        record->movementSpeed = 0.5f;
        auto* unit = root->AddComponent<MarchingUnit>();
        engine::SceneObject* skeleton = world.CreateObject("Skeleton", root);
        skeleton->AddComponent<engine::SkeletonAnimator>(model);
        skeleton->AddComponent<engine::MeshDrawable>();
        units.push_back(unit);
    }
    world.Step();
    for (MarchingUnit* unit : units) {
        unit->MoveToward(engine::Vec3{-1.0f, 0.0f, 0.0f});
        unit->Attack();
    }
    return units;
}

long Launches(const std::vector<MarchingUnit*>& units) {
    long total = 0;
    for (const MarchingUnit* unit : units) {
        total += unit->launches;
    }
    return total;
}

// One world frame of N units that walk and attack: state updates, movement, depth, the
// animators' tracks and pose, and the notices that start the next swing.
void BM_UnitsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    const std::vector<MarchingUnit*> units = MakeCrowd(world, count);
    for (int i = 0; i < 120; ++i) {  // warm-up: every unit has swung several times
        world.Step();
    }
    const long launchesBefore = Launches(units);
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        world.Step();
    }
    const long allocated = bench_support::Allocations() - allocations;
    // Each unit launches once per 0.5 s swing: about one in 30 per frame.
    state.counters["launches_per_frame"] =
        benchmark::Counter(static_cast<double>(Launches(units) - launchesBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitsFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
