#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/PosedGeometry.h"

namespace engine {

// A vertex of a mesh drawable: a position in the node's units and a colour.
struct MeshVertex {
    Vec2 position;
    Color color;
};

// Draws coloured triangles given in its node's units: whatever builds them (a skeleton, an
// effect) hands over a vertex and an index buffer, as often as every frame. The buffers are
// copied into storage that keeps its capacity, so a mesh of steady size costs no allocation.
class MeshDrawable : public Drawable {
public:
    // Data fields: the drawable's; the geometry comes from code.
    static void DescribeFields(FieldList<MeshDrawable>& f);

    // Replaces the geometry. Every three indices make a triangle; indices that do not name a
    // vertex, and a trailing incomplete triangle, are dropped (with an engine-log warning,
    // once per drawable).
    void SetGeometry(std::span<const MeshVertex> vertices, std::span<const uint32_t> indices);
    void ClearGeometry();
    // Geometry filled in place by a builder that makes it anew every frame (a skeleton): the
    // buffers take the given sizes, keeping their capacity, to be overwritten whole. The
    // caller keeps every index below vertexCount; nothing checks them again.
    struct GeometryBuffers {
        std::span<MeshVertex> vertices;
        std::span<uint32_t> indices;
    };
    GeometryBuffers EditGeometry(size_t vertexCount, size_t indexCount);
    // Makes room for geometry up to these sizes, so setting or editing it later allocates
    // nothing (a drawable readied at load).
    void ReserveGeometry(size_t vertexCount, size_t indexCount);
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // Draws a skeleton's triangles straight from `posed`, kept by whoever built it (a skeleton
    // mesh or the shared poses of the render system) for as long as it is shown; each vertex
    // is written once, into the frame's draw list, placed and tinted there. Null, or any of
    // the calls above, ends it.
    void ShowPosed(const PosedGeometry* posed);
    const PosedGeometry* Posed() const { return posed_; }

protected:
    void Emit(DrawList& list, const EmitContext& context) const override;
    Bounds2 LocalBounds() const override;
    bool KnownLocalBounds(Bounds2& out) const override;

private:
    void EmitPosed(DrawList& list, const EmitContext& context) const;
    const std::vector<PackedColor>& PackedColors() const;

    const PosedGeometry* posed_ = nullptr;  // first: the frame's walk reads it of every mesh
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    mutable std::vector<PackedColor> packed_;  // the vertices' colours, packed when drawn
    mutable bool packedDirty_ = true;
    bool editedEachFrame_ = false;  // the geometry comes from EditGeometry
    bool warnedBadGeometry_ = false;
};

}  // namespace engine
