#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace test_support {

// A seeded crowd of walking zombie1 skeletons for comparing ways of drawing the same frame:
// spread wider than the camera shows (some stand wholly outside it), a few mirrored, tinted,
// with a recoloured slot or with an aim hook (those keep their own pose), started at staggered
// frames so they stand in many poses, several in each.
//
// Every walk has the same time scale and the same history of steps, so skeletons in the same
// animation frame hold the very same bone placements: then sharing a pose may change nothing
// in the picture. The run stays inside the walk's first loop for the same reason.
class SkeletonCrowd {
public:
    static constexpr int kStaggerFrames = 24;

    SkeletonCrowd(engine::RenderBackend* backend, int count, bool sharing, bool culling)
        : render_(world_, backend) {
        render_.SetPoseSharing(sharing);
        render_.SetCulling(culling);
        world_.CreateObject("camera")->AddComponent<engine::OrthoCamera>()->SetHalfHeight(3.0f);
        engine::SkeletonLibrary library;
        std::string error;
        const auto model = library.Get("zombie1", error);
        if (model == nullptr) {
            throw std::runtime_error(error);
        }
        for (int i = 0; i < count; ++i) {
            AddZombie(model, i);
        }
    }

    engine::World& World() { return world_; }
    engine::RenderSystem& Render() { return render_; }
    int Count() const { return static_cast<int>(animators_.size()); }
    engine::SkeletonAnimator& Animator(int i) { return *animators_[static_cast<size_t>(i)]; }

private:
    void AddZombie(const std::shared_ptr<const engine::SkeletonModel>& model, int i) {
        engine::Random& rng = world_.Rng();
        engine::SceneObject* zombie = world_.CreateObject("Zombie");
        const float lane = static_cast<float>(rng.Range(0, 8));
        zombie->SetLocalPosition({rng.Range(-9.0f, 9.0f), 1.0f - 0.5f * lane, lane});
        auto* animator = zombie->AddComponent<engine::SkeletonAnimator>(model);
        animator->Tracks()->Play(0, "walk1", true);
        for (int step = rng.Range(0, kStaggerFrames); step > 0; --step) {
            animator->Step(engine::Clock::kDefaultFixedStep);
        }
        auto* mesh = zombie->AddComponent<engine::MeshDrawable>();
        mesh->SetSortingLayer("Actor");
        zombie->AddComponent<engine::SkeletonMesh>();
        Vary(*animator, *mesh, i);
        animators_.push_back(animator);
    }

    static void Vary(engine::SkeletonAnimator& animator, engine::MeshDrawable& mesh, int i) {
        if (i % 5 == 1) {
            animator.Pose()->SetMirrored(true);
        }
        if (i % 7 == 2) {
            mesh.SetTint({1.0f, 0.6f, 0.6f, 0.8f});
        }
        if (i % 11 == 3) {
            animator.Pose()->SetTint({0.5f, 1.0f, 0.5f, 1.0f});
        }
        if (i % 13 == 4) {
            animator.SetPoseHook([](engine::SkeletonPose& pose) {
                pose.BoneByName("head")->SetRotation(35.0f);
            });
        }
        if (i % 17 == 5) {
            animator.Pose()->SlotByName("shirt")->SetTint({0.2f, 0.2f, 0.9f, 1.0f});
        }
        if (i % 19 == 6) {
            animator.Pose()->ShowAttachment("skull", "");
        }
    }

    engine::World world_;
    engine::RenderSystem render_;
    std::vector<engine::SkeletonAnimator*> animators_;
};

}  // namespace test_support
