#include "engine/render/PosedGeometry.h"

namespace engine {

void PosedGeometry::Build(const SkeletonPose& pose) {
    geometry_.BuildUnplaced(pose);
    packed_.clear();
    for (const SkeletonGeometry::Vertex& v : geometry_.Vertices()) {
        packed_.emplace_back(v.color);
    }
    indexShare_ = {};
}

}  // namespace engine
