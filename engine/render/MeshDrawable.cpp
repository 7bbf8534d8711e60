#include "engine/render/MeshDrawable.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"

namespace engine {

void MeshDrawable::DescribeFields(FieldList<MeshDrawable>& f) {
    f.Inherit<Drawable>();
}

void MeshDrawable::SetGeometry(std::span<const MeshVertex> vertices,
                               std::span<const uint32_t> indices) {
    posed_ = nullptr;
    packedDirty_ = true;
    editedEachFrame_ = false;
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.clear();
    bool dropped = indices.size() % 3 != 0;
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        const uint32_t a = indices[i];
        const uint32_t b = indices[i + 1];
        const uint32_t c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            dropped = true;
            continue;
        }
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    if (dropped && !warnedBadGeometry_) {
        warnedBadGeometry_ = true;
        Log::Warning("Mesh geometry has triangles with missing vertices; they are not drawn",
                     OwnerPath());
    }
}

void MeshDrawable::ClearGeometry() {
    posed_ = nullptr;
    packedDirty_ = true;
    vertices_.clear();
    indices_.clear();
}

void MeshDrawable::ReserveGeometry(size_t vertexCount, size_t indexCount) {
    vertices_.reserve(vertexCount);
    indices_.reserve(indexCount);
    packed_.reserve(vertexCount);
}

MeshDrawable::GeometryBuffers MeshDrawable::EditGeometry(size_t vertexCount, size_t indexCount) {
    posed_ = nullptr;
    packedDirty_ = true;
    editedEachFrame_ = true;
    vertices_.resize(vertexCount);
    indices_.resize(indexCount - indexCount % 3);
    return {vertices_, indices_};
}

// Geometry set once and drawn every frame packs its colours once; geometry edited every frame
// packs them once a frame, as the write would.
const std::vector<PackedColor>& MeshDrawable::PackedColors() const {
    if (packedDirty_) {
        packed_.resize(vertices_.size());
        for (size_t i = 0; i < vertices_.size(); ++i) {
            packed_[i] = vertices_[i].color;
        }
        packedDirty_ = false;
    }
    return packed_;
}

void MeshDrawable::ShowPosed(const PosedGeometry* posed) {
    if (posed != nullptr) {
        vertices_.clear();
        indices_.clear();
        packedDirty_ = true;
    }
    posed_ = posed;
}

bool MeshDrawable::KnownLocalBounds(Bounds2& out) const {
    if (posed_ == nullptr) {
        return false;
    }
    out = posed_->Geometry().Bounds();
    return true;
}

Bounds2 MeshDrawable::LocalBounds() const {
    if (posed_ != nullptr) {
        return posed_->Geometry().Bounds();
    }
    Bounds2 b;
    for (uint32_t index : indices_) {
        b.Enclose(vertices_[index].position);
    }
    return b;
}

namespace {

// Whether `map` flattens the plane onto a line or a point (a zero scale), or is not finite.
bool Squashed(const Affine2& map) {
    const float det = map.axisX.x * map.axisY.y - map.axisY.x * map.axisX.y;
    return !(std::fabs(det) > 0.0f) || !std::isfinite(det);
}

// Places n vertices of a pose into the list. The two runs never overlap, and with the same
// form and stride on both sides a store between every two loads held the loop back: two are
// read before either is written. Each vertex gets exactly the arithmetic it got one by one.
void PlaceVertices(const DrawVertex* __restrict from, DrawVertex* __restrict to, size_t n,
                   const Affine2& map) {
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const DrawVertex a = from[i];
        const DrawVertex b = from[i + 1];
        to[i] = {map.Apply(a.position), a.color};
        to[i + 1] = {map.Apply(b.position), b.color};
    }
    if (i < n) {
        to[i] = {map.Apply(from[i].position), from[i].color};
    }
}

}  // namespace

// Hot loop: every vertex of every drawn skeleton passes here once a frame, and this is the one
// write it gets. An untinted drawable reads only the pose's vertices in the list's form, with
// their colours packed at the build.
void MeshDrawable::EmitPosed(DrawList& list, const EmitContext& context) const {
    const SkeletonGeometry& geometry = posed_->Geometry();
    const auto& vertices = geometry.Vertices();
    if (geometry.Indices().empty()) {
        return;
    }
    const Affine2 map = context.toWorld;
    if (Squashed(map)) {
        return;  // a node squashed to nothing shows nothing
    }
    list.BeginTriangles(this, context.key);
    const Color tint = context.tint;
    DrawVertex* out = list.AppendVertices(static_cast<uint32_t>(vertices.size()));
    if (tint == Color::White()) {
        PlaceVertices(posed_->Unplaced().data(), out, vertices.size(), map);
    } else {
        for (size_t i = 0; i < vertices.size(); ++i) {
            out[i] = {map.Apply(vertices[i].position), PackedColor(vertices[i].color * tint)};
        }
    }
    list.UseSharedIndices(geometry.Indices(), posed_->IndexShare());
    list.EndTriangles();
}

void MeshDrawable::Emit(DrawList& list, const EmitContext& context) const {
    // Hot loop: every vertex of every mesh passes here once a frame.
    if (posed_ != nullptr) {
        EmitPosed(list, context);
        return;
    }
    if (indices_.empty()) {
        return;
    }
    list.BeginTriangles(this, context.key);
    const Affine2 map = context.toWorld;
    const Color tint = context.tint;
    DrawVertex* out = list.AppendVertices(static_cast<uint32_t>(vertices_.size()));
    if (tint == Color::White() && editedEachFrame_) {
        // Geometry made anew every frame is drawn once per make: packed as it is written, with
        // no store of packed colours to grow.
        for (const MeshVertex& v : vertices_) {
            *out++ = {map.Apply(v.position), PackedColor(v.color)};
        }
    } else if (tint == Color::White()) {
        const PackedColor* packed = PackedColors().data();
        for (size_t i = 0; i < vertices_.size(); ++i) {
            out[i] = {map.Apply(vertices_[i].position), packed[i]};
        }
    } else {
        for (const MeshVertex& v : vertices_) {
            *out++ = {map.Apply(v.position), PackedColor(v.color * tint)};
        }
    }
    std::copy(indices_.begin(), indices_.end(),
              list.AppendIndices(static_cast<uint32_t>(indices_.size())));
    list.EndTriangles();
}

}  // namespace engine
