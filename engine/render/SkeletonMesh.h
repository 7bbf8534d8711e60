#pragma once

#include <cstdint>

#include "engine/anim/SkeletonGeometry.h"
#include "engine/math/Affine2.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/PosedGeometry.h"
#include "engine/render/SkeletonPoseCache.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

template <class T>
class FieldList;

class RenderSystem;
class SkeletonAnimator;
class SkeletonSplit;

// Draws the skeleton animated on its node. Each late tick, once the animator has posed the
// skeleton for the frame, it hands the skeleton's triangles (slots in draw order) to the
// node's mesh drawable, or to the part drawables of the node's SkeletonSplit while that
// splits. A drawable on the node itself draws a pose the render system shares between
// skeletons standing in it (see SkeletonPoseCache), or this mesh's own build of the pose.
// Frames nobody will see (the render system wants no picture, or the world has none) build
// nothing. The late tick only queues the mesh with the render system, which hands out every
// queued pose in one walk once the late ticks are over (see RenderSystem::RefreshQueuedMeshes):
// the crowd's skeletons are then read in an order that lets memory be asked for ahead.
// Once warmed up it allocates nothing.
class SkeletonMesh : public Behaviour {
public:
    // Nothing authored: the parts come from code, the peers from the node.
    static void DescribeFields(FieldList<SkeletonMesh>& f);

    SkeletonMesh() = default;
    ~SkeletonMesh() override;
    SkeletonMesh(const SkeletonMesh&) = delete;
    SkeletonMesh& operator=(const SkeletonMesh&) = delete;

    // The animator, drawable and split default to the ones on the node, looked up on the
    // first frame; these setters override that.
    void SetAnimator(SkeletonAnimator* animator);
    void SetDrawable(MeshDrawable* drawable) { drawable_ = drawable; }
    void SetSplit(SkeletonSplit* split);

    // Builds the current pose and hands it out now; the late tick calls it.
    void Refresh();
    // The triangles built last for a split or a drawable on another node, in the units of
    // the node.
    const SkeletonGeometry& Geometry() const { return geometry_; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void LateTick() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class RenderSystem;

    void FindPeers();
    // Sizes the buffers this mesh will build into for the model's largest pose.
    void ReserveFor(const SkeletonAnimator& animator, bool ownPose, bool placed);
    // Leaves the render system's queue, if on it.
    void Unqueue();
    RenderSystem* Render() const;
    void RefreshFor(RenderSystem* render);
    void ShowPosed(const SkeletonAnimator& animator, MeshDrawable& drawable,
                   const SkeletonSplit* split, RenderSystem* render);
    void FeedParts(const SkeletonSplit& split);
    static void ClearParts(const SkeletonSplit& split);
    static void ClearAll(MeshDrawable* drawable, const SkeletonSplit* split);
    void Feed(MeshDrawable& target, uint32_t firstIndex, uint32_t indexCount);
    // The map from this node's units into those of a drawable on another node; false when
    // that node is squashed to nothing.
    bool MapToTarget(const MeshDrawable& target, Affine2& out) const;

    // Laid out by use: first what the queued walk reads of every mesh.
    Ref<SkeletonAnimator> animator_;
    Ref<MeshDrawable> drawable_;
    Ref<SkeletonSplit> split_;
    SkeletonPoseCache::Match match_;  // what the shared poses last found of this skeleton
    // The peers and pose of the last refresh, only ever prefetched by the queued walk (never
    // read through: the Refs above say whether the peers still exist).
    const void* lastAnimator_ = nullptr;
    const void* lastPose_ = nullptr;
    const void* lastDrawable_ = nullptr;
    RenderSystem* queuedIn_ = nullptr;  // the render system whose queue holds this mesh
    uint32_t queuedAt_ = 0;             // its place in that queue
    bool fedParts_ = false;  // the split's parts hold this skeleton's triangles
    bool ownReserved_ = false;  // own_ has been sized for the model
    bool geometrySized_ = false;  // geometry_ has been sized for the model

    SkeletonGeometry geometry_;
    PosedGeometry own_;  // this skeleton's pose when it is not shared
};

}  // namespace engine
