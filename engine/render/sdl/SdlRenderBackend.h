#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/sdl/GlyphCache.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class TextDrawable;
struct DrawItem;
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

    const GlyphCache& Glyphs() const { return glyphs_; }

private:
    void ClearTo(const DrawList& list);
    void AppendTriangles(const DrawList& list, const DrawItem& item);
    void FlushTriangles();
    void DrawText(const DrawList& list, const DrawItem& item);

    SDL_Renderer* renderer_;
    Vec2 logicalSize_;
    GlyphCache glyphs_;
    // Screen-space batch of the current run of triangle items, reused every frame.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace engine
