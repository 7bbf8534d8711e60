#pragma once

#include <cstdint>

#include "engine/anim/SkeletonGeometry.h"
#include "engine/math/Affine2.h"
#include "engine/render/MeshDrawable.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

template <class T>
class FieldList;

class SkeletonAnimator;
class SkeletonSplit;

// Draws the skeleton animated on its node. Each late tick, once the animator has posed the
// skeleton for the frame, it builds the skeleton's triangles (slots in draw order) and hands
// them to the node's mesh drawable, or to the part drawables of the node's SkeletonSplit
// while that splits. Frames nobody will see (the render system wants no picture) build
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
    // The triangles built last, in the units of the node.
    const SkeletonGeometry& Geometry() const { return geometry_; }

protected:
    void OnFirstFrame() override;
    void LateTick() override;

private:
    void FindPeers();
    bool FrameWanted() const;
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
    bool fedParts_ = false;  // the split's parts hold this skeleton's triangles
};

}  // namespace engine
