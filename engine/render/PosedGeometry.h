#pragma once

#include <vector>

#include "engine/anim/SkeletonGeometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/PackedColor.h"

namespace engine {

class SkeletonPose;

// The triangles of one skeleton pose relative to the skeleton's origin, as a mesh drawable
// draws them straight into the frame's draw list: its colours are packed once here, and its
// index list goes into each frame's list once however many drawables show this pose.
class PosedGeometry {
public:
    void Build(const SkeletonPose& pose);
    // Makes room for any pose of a model this large, so no later build allocates.
    void Reserve(const SkeletonGeometry::Capacity& capacity);

    const SkeletonGeometry& Geometry() const { return geometry_; }
    const std::vector<PackedColor>& PackedColors() const { return packed_; }
    DrawList::SharedIndices& IndexShare() const { return indexShare_; }

private:
    SkeletonGeometry geometry_;
    std::vector<PackedColor> packed_;
    mutable DrawList::SharedIndices indexShare_;  // where this frame's list holds the indices
};

}  // namespace engine
