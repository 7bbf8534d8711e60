#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Affine2.h"
#include "engine/render/OrthoView.h"
#include "engine/render/PackedColor.h"

namespace engine {

class Drawable;

// A vertex of the draw list: a world position and its final colour, packed.
struct DrawVertex {
    Vec2 position;
    PackedColor color;
};

// Where an item goes in the picture: its sorting layer's rank, its order inside the layer, its
// depth (the node's world z: the depth sorters put a lane's ground y there, so a larger depth is
// farther back and drawn first) and the drawable's creation serial, which breaks the remaining
// ties the same way every frame.
struct DrawSortKey {
    int32_t layerRank = 0;
    int32_t order = 0;
    uint64_t serial = 0;
    float depth = 0.0f;

    // One integer for layer and order, so the sort compares two words.
    uint64_t Primary() const {
        return (static_cast<uint64_t>(static_cast<uint32_t>(layerRank)) << 32) |
               (static_cast<uint32_t>(order) ^ 0x80000000u);
    }
};

// One thing to draw. TRIANGLES items own a range of the list's vertices and of its indices
// (relative to the item's first vertex); TEXT items name their text drawable, its placement
// and its final colour, and the backend lays the glyphs out.
struct DrawItem {
    enum class Kind : uint8_t { TRIANGLES, TEXT };

    Kind kind = Kind::TRIANGLES;
    DrawSortKey key;
    const Drawable* source = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Affine2 toWorld;
    Color color;
};

// The picture of one frame, back to front: what the render system collected, sorted by layer,
// then order, then depth (farther first), then creation; items with equal keys (a list built
// by hand) keep the order they were added in. Built anew every frame into the same buffers, so once their
// capacity suffices building allocates nothing. Sources stay valid until the next frame's
// destruction phase.
//
// A copy shares the vertex and index buffers of the list copied rather than copying them: a
// backend keeping the last frame's list costs no copy of its vertices. A list whose buffers are
// shared writes into buffers of its own first (its spare pair, once the other holder has let
// go of it), so a copy never changes afterwards. A list copied every frame and rebuilt in
// between ends up swapping between two pairs of buffers and allocates nothing.
class DrawList {
public:
    DrawList();
    DrawList(const DrawList& other) { *this = other; }
    DrawList& operator=(const DrawList& other);

    void Clear();

    const OrthoView& View() const { return view_; }
    void SetView(const OrthoView& view) { view_ = view; }
    const Color& Background() const { return background_; }
    void SetBackground(const Color& color) { background_ = color; }

    // --- Building
    // Starts a triangle item; the vertices and indices appended next belong to it.
    void BeginTriangles(const Drawable* source, const DrawSortKey& key);
    // Appends n vertices (or indices, relative to the item's first vertex) to the current item
    // and returns them to be filled in; the pointer is valid until the next append.
    DrawVertex* AppendVertices(uint32_t n);
    uint32_t* AppendIndices(uint32_t n);
    // Where a frame's list holds an index list that several items share; kept by the owner of
    // those indices (it may serve several lists), read and updated by UseSharedIndices.
    struct SharedIndices {
        uint64_t frame = 0;
        uint32_t firstIndex = 0;
    };
    // Gives the current item `indices` (relative to its first vertex). The first call of a
    // frame for `share` writes them into the list; later calls reuse that range.
    void UseSharedIndices(std::span<const uint32_t> indices, SharedIndices& share);
    // Drops the current triangle item when it ended up with nothing to draw.
    void EndTriangles();
    void AddText(const Drawable* source, const DrawSortKey& key, const Affine2& toWorld,
                 const Color& color);
    // Orders the items back to front.
    void Sort();

    // --- Reading, back to front after Sort()
    size_t Size() const { return sorted_.size(); }
    const DrawItem& At(size_t i) const { return items_[sorted_[i].index]; }
    std::span<const DrawVertex> Vertices() const {
        return {buffers_->vertices.data(), vertexCount_};
    }
    std::span<const uint32_t> Indices() const { return {buffers_->indices.data(), indexCount_}; }

private:
    // Vertex and index storage only grows; the counts say how much of it this frame uses, so
    // a frame neither allocates nor initialises what it then overwrites.
    struct Buffers {
        std::vector<DrawVertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Makes the buffers this list's own before a write.
    void OwnBuffers() {
        if (buffers_.use_count() > 1) {
            TakeSpareBuffers(true);
        }
    }
    void TakeSpareBuffers(bool keepContents);

    // An item's key as two words compared in turn: layer and order, then depth (farther
    // first) and serial together while every serial fits in 32 bits, else depth alone and
    // the serial after it.
    struct SortEntry {
        uint64_t primary;
        uint64_t secondary;
        uint64_t serial;
        uint32_t index;
    };

    // Sorts sorted_ by its words, least significant first, a byte at a time, skipping the
    // bytes no two items differ in; stable, so items with equal keys keep their order.
    void RadixSort(bool packed);

    std::vector<DrawItem> items_;
    std::vector<SortEntry> sorted_;
    std::vector<SortEntry> sortScratch_;  // the radix sort's other half, kept for its capacity
    std::shared_ptr<Buffers> buffers_;
    std::shared_ptr<Buffers> spare_;  // buffers this list held before, kept for reuse
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    size_t itemIndexStart_ = 0;  // the index count when the current item began
    uint64_t frame_;  // this frame's serial, so shared ranges of other frames and lists read stale
    OrthoView view_;
    Color background_ = Color::Black();
};

}  // namespace engine
