#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/OverlayList.h"
#include "engine/render/SkeletonPoseCache.h"
#include "engine/render/SortingLayerTable.h"
#include "engine/scene/World.h"

namespace engine {

class Drawable;
class OrthoCamera;
class RenderBackend;
class SkeletonMesh;

// Turns a world's active drawables into one ordered draw list each frame, in the render phase,
// and hands it to the backend. Drawables and cameras list themselves here while they are
// active, so building a frame walks only what is visible-in-principle, never the scene tree.
// Create it after its World and destroy it before; it adds and removes itself.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world, RenderBackend* backend = nullptr);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of a world, or null. Skeletons ask every frame, so the answer comes
    // from a short list of living render systems rather than a search of the world's systems.
    static RenderSystem* Of(const World& world);

    RenderBackend* Backend() const { return backend_; }
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    SortingLayerTable& Layers() { return layers_; }
    const SortingLayerTable& Layers() const { return layers_; }

    // Whether the render phase builds and draws a frame (on by default). A front end running
    // several steps per shown frame wants only the last one.
    bool FrameWanted() const { return frameWanted_; }
    void SetFrameWanted(bool wanted) { frameWanted_ = wanted; }

    // Skeletons standing in the same pose draw one shared build of it (on by default; off,
    // each draws its own, which a comparison of the two pictures wants).
    bool PoseSharing() const { return poseSharing_; }
    void SetPoseSharing(bool sharing) { poseSharing_ = sharing; }
    SkeletonPoseCache& SharedPoses() { return sharedPoses_; }
    // Drawables with known bounds wholly outside the main camera's view are left out of the
    // list (on by default).
    bool Culling() const { return culling_; }
    void SetCulling(bool culling) { culling_ = culling; }

    // The first active camera, or null.
    OrthoCamera* MainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    size_t DrawableCount() const { return drawables_.size(); }

    // Hands every skeleton mesh queued by this frame's late ticks its pose; the phase after
    // the late ticks calls it, and so does BuildDrawList for meshes queued since.
    void RefreshQueuedMeshes();
    // Collects and sorts the frame; the render phase calls it, tests and benchmarks may too.
    void BuildDrawList();
    const DrawList& LastList() const { return list_; }

    // Sources of the interface layer, drawn over the world in the order added.
    void AddOverlaySource(OverlaySource* source);
    void RemoveOverlaySource(OverlaySource* source);
    // Asks every overlay source for this frame's items; the render phase calls it.
    void BuildOverlay();
    const OverlayList& LastOverlay() const { return overlay_; }

    void OnFramePhase(FramePhase phase) override;

private:
    friend class Drawable;
    friend class OrthoCamera;
    friend class SkeletonMesh;

    void QueueMesh(SkeletonMesh& mesh);
    void DropQueuedMesh(SkeletonMesh& mesh);

    void Register(Drawable& drawable);
    void Unregister(Drawable& drawable);
    void Register(OrthoCamera& camera);
    void Unregister(OrthoCamera& camera);
    void AdoptActiveComponents();
    OrthoView CurrentView();

    World& world_;
    RenderBackend* backend_;
    SortingLayerTable layers_;
    // What the frame's walk reads first of each drawable, side by side: the drawable and its
    // node, so both can be asked for from memory well before they are drawn.
    struct Listed {
        Drawable* drawable;
        const SceneObject* node;
    };
    std::vector<Listed> drawables_;
    std::vector<SkeletonMesh*> queuedMeshes_;  // null where a mesh left the queue
    std::vector<OrthoCamera*> cameras_;
    DrawList list_;
    std::vector<OverlaySource*> overlaySources_;
    OverlayList overlay_;
    SkeletonPoseCache sharedPoses_;
    bool frameWanted_ = true;
    bool poseSharing_ = true;
    bool culling_ = true;
};

}  // namespace engine
