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
// nothing. Once warmed up it allocates nothing.
class SkeletonMesh : public Behaviour {
public:
    // Nothing authored: the parts come from code, the peers from the node.
    static void DescribeFields(FieldList<SkeletonMesh>& f);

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
    void OnFirstFrame() override;
    void LateTick() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void FindPeers();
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

    Ref<SkeletonAnimator> animator_;
    Ref<MeshDrawable> drawable_;
    Ref<SkeletonSplit> split_;
    SkeletonGeometry geometry_;
    bool geometrySized_ = false;  // geometry_ has been sized for the model
    PosedGeometry own_;  // this skeleton's pose when it is not shared
    bool ownReserved_ = false;  // own_ has been sized for the model
    SkeletonPoseCache::Match match_;  // what the shared poses last found of this skeleton
    bool fedParts_ = false;  // the split's parts hold this skeleton's triangles
};

}  // namespace engine
