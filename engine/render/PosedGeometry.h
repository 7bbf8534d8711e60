#pragma once

#include <vector>

#include "engine/anim/SkeletonGeometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/PackedColor.h"

namespace engine {

class SkeletonPose;

// The triangles of one skeleton pose relative to the skeleton's origin, as a mesh drawable
// draws them straight into the frame's draw list: its vertices are kept here once more in the
// list's own form (position and packed colour, half the bytes of a built vertex), so drawing
// a pose reads no more than it writes, and its index list goes into each frame's list once
// however many drawables show this pose.
class PosedGeometry {
public:
    void Build(const SkeletonPose& pose);
    // Makes room for any pose of a model this large, so no later build allocates.
    void Reserve(const SkeletonGeometry::Capacity& capacity);

    const SkeletonGeometry& Geometry() const { return geometry_; }
    // The vertices as the draw list takes them, before placing: same order as Geometry()'s.
    const std::vector<DrawVertex>& Unplaced() const { return unplaced_; }
    DrawList::SharedIndices& IndexShare() const { return indexShare_; }

private:
    SkeletonGeometry geometry_;
    std::vector<DrawVertex> unplaced_;
    mutable DrawList::SharedIndices indexShare_;  // where this frame's list holds the indices
};

}  // namespace engine
