#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/Drawable.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Every living render system, oldest first (so a world's first one answers, as its system
// list would). Worlds live on one thread.
std::vector<RenderSystem*>& LivingSystems() {
    static std::vector<RenderSystem*> systems;
    return systems;
}

}  // namespace

RenderSystem* RenderSystem::Of(const World& world) {
    for (RenderSystem* system : LivingSystems()) {
        if (&system->world_ == &world) {
            return system;
        }
    }
    return nullptr;
}

RenderSystem::RenderSystem(World& world, RenderBackend* backend)
    : world_(world), backend_(backend) {
    world_.AddSystem(this);
    LivingSystems().push_back(this);
    AdoptActiveComponents();
}

RenderSystem::~RenderSystem() {
    std::erase(LivingSystems(), this);
    world_.RemoveSystem(this);
    for (const Listed& listed : drawables_) {
        Drawable* d = listed.drawable;
        d->system_ = nullptr;
        // The shared poses go with this system: no mesh may go on pointing at them.
        auto* mesh = dynamic_cast<MeshDrawable*>(d);
        if (mesh != nullptr && sharedPoses_.Holds(mesh->Posed())) {
            mesh->ShowPosed(nullptr);
        }
    }
    for (OrthoCamera* c : cameras_) {
        c->system_ = nullptr;
    }
    for (SkeletonMesh* mesh : queuedMeshes_) {
        if (mesh != nullptr) {
            mesh->queuedIn_ = nullptr;
        }
    }
}

void RenderSystem::AdoptActiveComponents() {
    // Components that became active before this system existed missed their chance to list
    // themselves; pick them up once.
    world_.ForEachObject([this](SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* d = dynamic_cast<Drawable*>(c)) {
                Register(*d);
            } else if (auto* cam = dynamic_cast<OrthoCamera*>(c)) {
                Register(*cam);
            }
        }
    });
}

void RenderSystem::Register(Drawable& drawable) {
    if (drawable.system_ != nullptr) {
        return;
    }
    drawable.system_ = this;
    drawable.slot_ = drawables_.size();
    drawables_.push_back({&drawable, drawable.Owner()});
}

void RenderSystem::Unregister(Drawable& drawable) {
    if (drawable.system_ != this) {
        return;
    }
    // Swap-remove keeps this O(1); drawing order does not depend on the slots.
    const Listed last = drawables_.back();
    drawables_[drawable.slot_] = last;
    last.drawable->slot_ = drawable.slot_;
    drawables_.pop_back();
    drawable.system_ = nullptr;
}

void RenderSystem::Register(OrthoCamera& camera) {
    if (camera.system_ == nullptr) {
        camera.system_ = this;
        cameras_.push_back(&camera);
    }
}

void RenderSystem::Unregister(OrthoCamera& camera) {
    if (camera.system_ == this) {
        std::erase(cameras_, &camera);
        camera.system_ = nullptr;
    }
}

OrthoView RenderSystem::CurrentView() {
    OrthoCamera* camera = MainCamera();
    if (camera != nullptr && backend_ != nullptr) {
        camera->SetViewportSize(backend_->ViewportSize());
    }
    if (camera != nullptr) {
        list_.SetBackground(camera->Background());
        return camera->View();
    }
    OrthoView view;
    if (backend_ != nullptr) {
        view.viewportSize = backend_->ViewportSize();
    }
    list_.SetBackground(Color::Black());
    return view;
}

namespace {

// Asks for the cache lines of [at, at + bytes) without waiting for them. Always inlined: an
// out-of-line function holding nothing but prefetches is taken for one without effect and its
// calls dropped.
[[gnu::always_inline]] inline void Prefetch(const void* at, size_t bytes) {
    constexpr uintptr_t kLine = 64;
    const auto first = reinterpret_cast<uintptr_t>(at) & ~(kLine - 1);
    const auto end = reinterpret_cast<uintptr_t>(at) + bytes;
    for (uintptr_t line = first; line < end; line += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    }
}

// Asks for the one line at `at`, when there is something there.
[[gnu::always_inline]] inline void PrefetchLine(const void* at) {
    if (at != nullptr) {
        __builtin_prefetch(at);
    }
}

}  // namespace

void RenderSystem::QueueMesh(SkeletonMesh& mesh) {
    if (mesh.queuedIn_ == this) {
        return;
    }
    mesh.Unqueue();
    mesh.queuedIn_ = this;
    mesh.queuedAt_ = static_cast<uint32_t>(queuedMeshes_.size());
    queuedMeshes_.push_back(&mesh);
}

void RenderSystem::DropQueuedMesh(SkeletonMesh& mesh) {
    if (mesh.queuedIn_ == this) {
        queuedMeshes_[mesh.queuedAt_] = nullptr;
        mesh.queuedIn_ = nullptr;
    }
}

// Each mesh reads its animator, pose and drawable, all far apart on the heap; three steps
// ahead of the one refreshed the walk asks for the next meshes, and nearer for the peers
// those meshes refreshed with last frame (almost always the same ones).
void RenderSystem::RefreshQueuedMeshes() {
    constexpr size_t kMeshesAhead = 16;
    constexpr size_t kPeersAhead = 8;
    constexpr size_t kMeshHotBytes = 192;  // the fields before the mesh's own geometry
    // What a refresh that finds the pose kept reads of the animator and its pose: the
    // animator's fields before the pose and tracks it holds (the sole animation noted), and
    // the pose's versions, model, serial, skin and mirroring. The rest of the animator, its
    // tracks above all, waits for the next step; asking for it too only queued lines nobody
    // reads here ahead of the ones the walk waits for.
    constexpr size_t kAnimatorHotBytes = 120;
    constexpr size_t kPoseHotBytes = 64;
    for (size_t i = 0; i < queuedMeshes_.size(); ++i) {
        if (i + kMeshesAhead < queuedMeshes_.size() && queuedMeshes_[i + kMeshesAhead] != nullptr) {
            Prefetch(queuedMeshes_[i + kMeshesAhead], kMeshHotBytes);
        }
        if (i + kPeersAhead < queuedMeshes_.size()) {
            if (const SkeletonMesh* next = queuedMeshes_[i + kPeersAhead]) {
                Prefetch(next->lastAnimator_, kAnimatorHotBytes);
                Prefetch(next->lastPose_, kPoseHotBytes);
                Prefetch(next->lastDrawable_, Drawable::kHotBytes);
                // The handles the mesh's Refs read first, each apart from what it names.
                PrefetchLine(next->animator_.HandleAddress());
                PrefetchLine(next->drawable_.HandleAddress());
                PrefetchLine(next->split_.HandleAddress());
            }
        }
        SkeletonMesh* mesh = queuedMeshes_[i];
        if (mesh != nullptr) {
            mesh->queuedIn_ = nullptr;
            mesh->RefreshFor(this);
        }
    }
    queuedMeshes_.clear();
}

// The culling box is the view grown by a pixel each way, so a triangle that only touches the
// edge of the picture is still drawn.
void RenderSystem::BuildDrawList() {
    RefreshQueuedMeshes();
    list_.Clear();
    const OrthoView view = CurrentView();
    list_.SetView(view);
    Bounds2 visible = view.VisibleWorld();
    const float ppu = view.PixelsPerUnit();
    const bool culling = culling_ && ppu > 0.0f;
    if (culling) {
        const Vec2 pixel{1.0f / ppu, 1.0f / ppu};
        visible = Bounds2::FromMinMax(visible.min - pixel, visible.max + pixel);
    }
    // The drawables and their nodes lie all over the heap and each is read once a frame, so
    // the walk asks for them well ahead: the nodes (their world placement) a long way on, the
    // drawables' hot fields nearer. Both addresses come from the list read in order, so
    // asking waits for nothing.
    constexpr size_t kNodesAhead = 16;
    constexpr size_t kDrawablesAhead = 8;
    const size_t count = drawables_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kNodesAhead < count) {
            Prefetch(drawables_[i + kNodesAhead].node, sizeof(SceneObject));
        }
        if (i + kDrawablesAhead < count) {
            Prefetch(drawables_[i + kDrawablesAhead].drawable, Drawable::kHotBytes);
        }
        Drawable* drawable = drawables_[i].drawable;
        if (!drawable->IsDestroyRequested()) {
            drawable->AppendTo(list_, layers_, culling ? &visible : nullptr);
        }
    }
    list_.Sort();
    sharedPoses_.EndFrame();
}

void RenderSystem::OnFramePhase(FramePhase phase) {
    if (phase == FramePhase::AFTER_LATE_TICKS) {
        RefreshQueuedMeshes();
        return;
    }
    if (phase != FramePhase::RENDER || !frameWanted_) {
        return;
    }
    BuildDrawList();
    BuildOverlay();
    if (backend_ != nullptr) {
        backend_->Draw(list_);
        backend_->DrawOverlay(overlay_);
    }
}

void RenderSystem::AddOverlaySource(OverlaySource* source) {
    if (std::find(overlaySources_.begin(), overlaySources_.end(), source) ==
        overlaySources_.end()) {
        overlaySources_.push_back(source);
    }
}

void RenderSystem::RemoveOverlaySource(OverlaySource* source) {
    std::erase(overlaySources_, source);
}

void RenderSystem::BuildOverlay() {
    overlay_.Clear();
    const Vec2 screen = backend_ != nullptr ? backend_->ViewportSize() : OrthoView{}.viewportSize;
    for (OverlaySource* source : overlaySources_) {
        source->BuildOverlay(overlay_, screen);
    }
}

}  // namespace engine
