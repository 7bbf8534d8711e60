#include "engine/render/PosedGeometry.h"

namespace engine {

void PosedGeometry::Reserve(const SkeletonGeometry::Capacity& capacity) {
    geometry_.Reserve(capacity);
    unplaced_.reserve(capacity.vertices);
}

// A slot's vertices share one colour, so most vertices reuse the packing of the one before.
void PosedGeometry::Build(const SkeletonPose& pose) {
    geometry_.BuildUnplaced(pose);
    const auto& vertices = geometry_.Vertices();
    unplaced_.resize(vertices.size());
    Color last = Color::Clear();
    PackedColor lastPacked(last);
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!(vertices[i].color == last)) {
            last = vertices[i].color;
            lastPacked = PackedColor(last);
        }
        unplaced_[i] = {vertices[i].position, lastPacked};
    }
    indexShare_ = {};
}

}  // namespace engine
