#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include "support/AllocationCounter.h"

// Counts heap allocations, so the benchmarks can show that a frame allocates nothing once the
// crowd is warmed up.


namespace {

constexpr int kBones = 20;
constexpr float kFrame = 1.0f / 60.0f;

// A zombie-sized skeleton: a chain of 20 bones branching every fourth bone, one rectangle per
// bone, and a 1 s walk that keys every bone's rotation and has two cues.
std::shared_ptr<const engine::SkeletonModel> MakeModel() {
    engine::SkeletonDef def;
    def.name = "bench";
    engine::SkeletonDef::AnimationDef walk{"walk", 1.0f, {}, {}};
    engine::SkeletonDef::SkinDef skin{"default", {}};
    for (int i = 0; i < kBones; ++i) {
        const std::string name = fmt::format("bone{0}", i);
        const std::string parent = i == 0 ? "" : fmt::format("bone{0}", i % 4 == 0 ? i - 4 : i - 1);
        def.bones.push_back({name, parent, {0.1f, 0.05f}, 5.0f, {1, 1}, 0.1f});
        def.slots.push_back({name, name, name, {}});
        engine::SkeletonDef::AttachmentDef shape;
        shape.slot = name;
        shape.name = name;
        shape.size = {0.1f, 0.05f};
        skin.attachments.push_back(shape);
        engine::SkeletonDef::ChannelDef channel;
        channel.bone = name;
        channel.keys = {{0.0f, {0, 0}, {}, {}}, {0.5f, {10, 0}, {}, {}}, {1.0f, {0, 0}, {}, {}}};
        walk.channels.push_back(channel);
    }
    walk.cues = {{"step", 0.25f, 0, 0.0f, ""}, {"step", 0.75f, 0, 0.0f, ""}};
    def.skins.push_back(skin);
    def.animations.push_back(walk);
    engine::LoadErrors errors;
    auto model = engine::SkeletonModel::Create(def, engine::JsonSite("bench skeleton"), errors);
    if (model == nullptr) {
        fmt::print(stderr, "{0}\n", errors.Summary());
    }
    return model;
}

struct Animated {
    explicit Animated(std::shared_ptr<const engine::SkeletonModel> model, int index)
        : pose(std::move(model)), tracks(pose) {
        counting = tracks.Subscribe([this](const engine::TrackNotice& notice) {
            cues += notice.kind == engine::TrackNotice::Kind::CUE ? 1 : 0;
        });
        tracks.Play(0, "walk", true);
        tracks.Advance(kFrame * static_cast<float>(index % 60));  // spread the phases
    }
    engine::SkeletonPose pose;
    engine::AnimationTracks tracks;
    engine::TrackSubscription counting;
    int cues = 0;
};

std::vector<std::unique_ptr<Animated>> MakeCrowd(int count) {
    auto model = MakeModel();
    std::vector<std::unique_ptr<Animated>> crowd;
    for (int i = 0; i < count; ++i) {
        crowd.push_back(std::make_unique<Animated>(model, i));
    }
    return crowd;
}

void SetPerSkeleton(benchmark::State& state, int count, long allocationsBefore) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_skeleton"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame of 1,000 animated skeletons: advance (with cue delivery), apply, world transforms.
void BM_AnimateFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = MakeCrowd(count);
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        for (auto& a : crowd) {
            a->tracks.Advance(kFrame);
            a->tracks.Apply();
            a->pose.ComputeWorld();
        }
        benchmark::ClobberMemory();
    }
    SetPerSkeleton(state, count, allocations);
}
BENCHMARK(BM_AnimateFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// World-space triangles of 500 posed skeletons into buffers kept from frame to frame.
void BM_BuildGeometry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = MakeCrowd(count);
    std::vector<engine::SkeletonGeometry> buffers(static_cast<size_t>(count));
    for (auto& a : crowd) {
        a->tracks.Apply();
        a->pose.ComputeWorld();
        buffers.front().Build(a->pose);  // warm-up: every buffer has seen a skeleton
    }
    for (auto& b : buffers) {
        b.Build(crowd.front()->pose);
    }
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            buffers[i].Build(crowd[i]->pose);
        }
        benchmark::DoNotOptimize(buffers.back().Vertices().data());
    }
    SetPerSkeleton(state, count, allocations);
}
BENCHMARK(BM_BuildGeometry)->Arg(500)->Unit(benchmark::kMicrosecond);

// A walking crowd of zombie1 skeletons in a world with its skeleton system, as the battle has
// them: each on its own object under one parent, its pieces scattered over the heap among the
// other allocations a zombie makes (stood in for by ballast), walking in staggered phases,
// every object moved a little each frame as walkers are.
class AnimatorCrowd {
public:
    explicit AnimatorCrowd(int count) {
        world_.Time().SetFixedStep(kFrame);
        std::string error;
        const auto model = skeletons_.Get("zombie1", error);
        if (model == nullptr) {
            fmt::print(stderr, "{0}\n", error);
            std::abort();
        }
        engine::SceneObject* enemies = world_.CreateObject("Enemies");
        for (int i = 0; i < count; ++i) {
            ballast_.push_back(std::make_unique<char[]>(kBallastBytes));
            engine::SceneObject* zombie = world_.CreateObject("Zombie", enemies);
            zombie->SetLocalPosition({static_cast<float>(i % 300) * 0.1f, 0.0f, 0.0f});
            auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
            animator->Tracks()->Play(0, i % 2 == 0 ? "walk1" : "walk2", true);
            animator->Step(kFrame * static_cast<float>(i % 72));
            cues_.push_back(animator->Subscribe([this](const engine::TrackNotice& notice) {
                heard_ += notice.kind == engine::TrackNotice::Kind::CUE ? 1 : 0;
            }));
            zombies_.push_back(zombie);
            animators_.push_back(animator);
        }
        world_.Step();
    }

    // Enough frames for every walker's tracks and pose buffers to reach their steady size.
    void WarmUp() {
        for (int i = 0; i < 120; ++i) {
            Frame();
        }
    }

    // Every walker takes a small step left, then the world runs its frame.
    void Frame() {
        step_ = -step_;
        for (engine::SceneObject* zombie : zombies_) {
            engine::Vec3 at = zombie->LocalPosition();
            at.x += step_;
            zombie->SetLocalPosition(at);
        }
        world_.Step();
    }

    // What a renderer sharing poses asks of every skeleton each frame.
    size_t LookAtSoleAnimations() const {
        size_t found = 0;
        for (const engine::SkeletonAnimator* animator : animators_) {
            float time = 0.0f;
            bool loops = false;
            const engine::KeyframeAnimation* animation = animator->SoleAnimation(time, loops);
            const engine::SkeletonPose& pose = *animator->Pose();
            found += animation != nullptr ? static_cast<size_t>(pose.SkinIndex() + 2) : 0;
            found += pose.Mirrored() ? 1 : 0;
            found += static_cast<size_t>(pose.Serial() + pose.LookVersion());
        }
        return found;
    }

private:
    static constexpr size_t kBallastBytes = 4096;
    engine::World world_;
    engine::SkeletonSystem skeletons_{world_};
    std::vector<std::unique_ptr<char[]>> ballast_;
    std::vector<engine::SceneObject*> zombies_;
    std::vector<engine::SkeletonAnimator*> animators_;
    std::vector<engine::TrackSubscription> cues_;
    float step_ = 0.01f;
    long heard_ = 0;
};

// One frame of a walking crowd: the moves and each animator's step (advance, cue delivery,
// the placement, the slots and the noted bone layers; nobody reads the bones).
void BM_AnimatorCrowdStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    AnimatorCrowd crowd(count);
    crowd.WarmUp();
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        crowd.Frame();
    }
    SetPerSkeleton(state, count, allocations);
}
BENCHMARK(BM_AnimatorCrowdStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A renderer's look at every skeleton's sole animation and pose key after the frame.
void BM_AnimatorCrowdSoleAnimation(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    AnimatorCrowd crowd(count);
    crowd.WarmUp();
    const long allocations = bench_support::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        crowd.Frame();  // the frame's steps leave other lines in the caches, as a battle does
        state.ResumeTiming();
        benchmark::DoNotOptimize(crowd.LookAtSoleAnimations());
    }
    SetPerSkeleton(state, count, allocations);
}
BENCHMARK(BM_AnimatorCrowdSoleAnimation)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
