#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/TextLayout.h"

namespace engine {

// A vertex of the overlay: a screen point (pixels from the bottom-left, y up), its colour and
// its place on the item's image (0..1, v down as images store rows).
struct OverlayVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// From the glyph `firstGlyph` of a text on (counting the glyphs its layout visits), the text
// is drawn in `color`, until the next run.
struct TextColorRun {
    uint32_t firstGlyph = 0;
    Color color;
};

// One thing the overlay draws. SHAPE items are flat triangles; IMAGE items are triangles
// textured with the named picture, rasterized at `pixelSize` screen points (the backend scales
// that by the window's own scale); TEXT items are a string laid out by TextLayout with its
// pen origin at `origin`, drawn in `color` (or its colour runs) over an outline of
// `outlineWidth` points.
struct OverlayItem {
    enum class Kind : uint8_t { SHAPE, IMAGE, TEXT };

    Kind kind = Kind::SHAPE;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::string_view image;
    Vec2 pixelSize;
    std::string_view text;
    std::span<const TextColorRun> colorRuns;
    TextLayout::Settings textSettings;
    Vec2 origin;
    Color color;
    Color outlineColor;
    float outlineWidth = 0.0f;
};

// The interface layer of one frame, drawn over the world in the order items were added. The
// strings items name belong to their sources and stay valid until the next frame is built.
// The buffers are reused, so once they are large enough a frame allocates nothing.
class OverlayList {
public:
    void Clear();

    // Starts a SHAPE item (image empty) or an IMAGE item; vertices and indices appended next
    // belong to it, indices relative to the item's first vertex.
    void BeginTriangles(std::string_view image = {}, Vec2 pixelSize = {});
    OverlayVertex* AppendVertices(uint32_t n);
    uint32_t* AppendIndices(uint32_t n);
    void AddText(std::string_view text, const TextLayout::Settings& settings, Vec2 origin,
                 const Color& color, const Color& outlineColor, float outlineWidth,
                 std::span<const TextColorRun> colorRuns = {});

    size_t Size() const { return items_.size(); }
    const OverlayItem& At(size_t i) const { return items_[i]; }
    std::span<const OverlayVertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const uint32_t> Indices() const { return {indices_.data(), indexCount_}; }

private:
    std::vector<OverlayItem> items_;
    std::vector<OverlayVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
};

// Whatever adds items to the overlay each frame (the interface layer). The render system asks
// every source in the order they were added, after the world's list is built.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    // screenSize: the picture's size in screen points.
    virtual void BuildOverlay(OverlayList& list, Vec2 screenSize) = 0;
};

}  // namespace engine
