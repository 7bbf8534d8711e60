#pragma once

#include <span>
#include <vector>

#include "engine/render/OverlayList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/render/sdl/GlyphCache.h"
#include "engine/render/sdl/SvgCache.h"

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Color;

namespace engine {

class TextDrawable;
struct DrawItem;
struct OverlayItem;
struct OrthoView;

// Draws draw lists with an SDL renderer: runs of coloured triangles in one geometry call each,
// texts glyph by glyph from the glyph cache. The renderer belongs to the caller; the logical
// size is the picture's size in pixels (the window letterboxes it).
class SdlRenderBackend : public RenderBackend {
public:
    SdlRenderBackend(SDL_Renderer* renderer, Vec2 logicalSize);
    ~SdlRenderBackend() override;

    Vec2 ViewportSize() const override { return logicalSize_; }
    void Draw(const DrawList& list) override;
    // The interface over the picture: shapes, pictures rasterized at their size on the window
    // (the logical size times the window's scale), texts with their outlines.
    void DrawOverlay(const OverlayList& overlay) override;

    const GlyphCache& Glyphs() const { return glyphs_; }
    const SvgCache& Pictures() const { return pictures_; }

private:
    void ClearTo(const DrawList& list);
    void AppendTriangles(const DrawList& list, const DrawItem& item);
    void FlushTriangles();
    void DrawText(const DrawList& list, const DrawItem& item);
    void DrawOverlayTriangles(const OverlayList& overlay, const OverlayItem& item);
    void DrawOverlayText(const OverlayItem& item);
    // Draws a laid-out text; `toPixel` maps a layout point to a logical pixel, `pixelSize` is
    // the glyphs' rendered size and `unitsPerPixel` the layout units one of its pixels covers.
    // Glyphs from a colour run's first on take the run's colour.
    template <class ToPixel>
    void DrawGlyphs(const TextLayout& layout, int pixelSize, float unitsPerPixel, SDL_Color color,
                    ToPixel toPixel, std::span<const TextColorRun> runs = {});
    float WindowScale() const;

    SDL_Renderer* renderer_;
    Vec2 logicalSize_;
    GlyphCache glyphs_;
    SvgCache pictures_;
    // Screen-space batch of the current run of triangle items, reused every frame.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace engine
