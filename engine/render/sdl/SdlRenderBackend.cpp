/*
 * Draws a world's draw list and an interface overlay through one SDL renderer. Draw clears the
 * target, collects neighbouring triangle items into a shared batch and flushes it before each
 * text, so items cover each other in list order. DrawOverlay does not clear; it sends its items
 * one by one and reuses the batch vectors as scratch space. Both kinds of text end in DrawGlyphs,
 * which takes textures from the glyph cache and leaves the way from layout points to pixels to a
 * mapping given by its caller.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/AssetFiles.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/OverlayList.h"
#include "engine/render/TextDrawable.h"

namespace engine {

namespace {

SDL_Color ToSdl(const Color& c) {
    const PackedColor p(c);
    return {p.r, p.g, p.b, p.a};
}

SDL_Vertex MakeVertex(Vec2 screen, SDL_Color color, float u = 0.0f, float v = 0.0f) {
    return SDL_Vertex{SDL_FPoint{screen.x, screen.y}, color, SDL_FPoint{u, v}};
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Vec2 logicalSize)
    : renderer_(renderer),
      logicalSize_(logicalSize),
      glyphs_(renderer),
      pictures_(renderer, AssetFiles::DefaultRoot() / "ui") {
    std::string error;
    // A missing font is not fatal: the text methods test IsOpen and return, while triangles and
    // pictures are still drawn.
    if (!glyphs_.Open(FontMetrics::kFontFile, error)) {
        Log::Error("Texts will not be drawn: " + error);
    }
}

// Defined here because the header only forward-declares SDL_Vertex, and destroying the batch
// vector needs the complete type. The caches destroy their textures at this point, so the SDL
// renderer must still exist.
SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::Draw(const DrawList& list) {
    ClearTo(list);
    batchVertices_.clear();
    batchIndices_.clear();
    for (size_t i = 0; i < list.Size(); ++i) {
        const DrawItem& item = list.At(i);
        if (item.kind == DrawItem::Kind::TRIANGLES) {
            AppendTriangles(list, item);
        } else {
            FlushTriangles();  // keep the order: what came before the text lies under it
            DrawText(list, item);
        }
    }
    FlushTriangles();
}

void SdlRenderBackend::ClearTo(const DrawList& list) {
    // Black bars around the letterboxed picture, the camera's background inside it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color bg = ToSdl(list.Background());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    // Untextured geometry blends by the renderer's draw mode, so translucent triangles need it
    // back on after the opaque fill.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Measured hot loop: every vertex of the frame passes here. Consecutive triangle items go into
// one batch, so a frame without texts costs one SDL_RenderGeometry call. The screen mapping is
// OrthoView::WorldToScreen with its scale taken out of the loop (the same arithmetic, so the
// same pixels).
void SdlRenderBackend::AppendTriangles(const DrawList& list, const DrawItem& item) {
    const OrthoView& view = list.View();
    const float ppu = view.PixelsPerUnit();
    const Vec2 half = view.viewportSize * 0.5f;
    const Vec2 center = view.center;
    const size_t base = batchVertices_.size();
    batchVertices_.resize(base + item.vertexCount);
    SDL_Vertex* out = batchVertices_.data() + base;
    const DrawVertex* in = list.Vertices().data() + item.firstVertex;
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        const DrawVertex& v = in[i];
        // World y points up and screen y down, hence the minus. With half (640, 360), the center
        // at (0, 0) and ppu 100, the point (1, 1) lands on (740, 260).
        out[i] = SDL_Vertex{SDL_FPoint{half.x + (v.position.x - center.x) * ppu,
                                       half.y - (v.position.y - center.y) * ppu},
                            SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                            SDL_FPoint{0.0f, 0.0f}};
    }
    const size_t firstIndex = batchIndices_.size();
    batchIndices_.resize(firstIndex + item.indexCount);
    int* indices = batchIndices_.data() + firstIndex;
    const uint32_t* source = list.Indices().data() + item.firstIndex;
    const int offset = static_cast<int>(base);
    for (uint32_t i = 0; i < item.indexCount; ++i) {
        // An item's indices count from its own first vertex. With 4 vertices already in the batch,
        // 0, 1, 2 become 4, 5, 6.
        indices[i] = offset + static_cast<int>(source[i]);
    }
}

void SdlRenderBackend::FlushTriangles() {
    if (!batchIndices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

void SdlRenderBackend::DrawText(const DrawList& list, const DrawItem& item) {
    if (!glyphs_.IsOpen()) {
        return;
    }
    // Whatever is not a triangle item is taken as text, so its source must point to a live
    // TextDrawable.
    const auto& text = static_cast<const TextDrawable&>(*item.source);
    const OrthoView& view = list.View();
    const TextLayout layout = text.Layout();
    // Glyphs are rendered at the size one em has on screen, so they stay sharp at any zoom.
    const float emPixels = text.EmSize() * item.toWorld.axisY.Length() * view.PixelsPerUnit();
    const int pixelSize = static_cast<int>(std::lround(emPixels));
    // The text is skipped when an em rounds below 2 pixels: 1.4 gives 1 and is dropped, 1.5 gives
    // 2 and is drawn. This also keeps the division below away from zero.
    if (pixelSize < GlyphCache::kMinPixelSize) {
        return;
    }
    // The object's scale is left out because toWorld.Apply puts it in later. An em of 0.5 with
    // axis length 2 and 40 pixels per unit makes 40 pixels, each 0.0125 layout units.
    const float unitsPerPixel = text.EmSize() / static_cast<float>(pixelSize);
    DrawGlyphs(layout, pixelSize, unitsPerPixel, ToSdl(item.color),
               [&](Vec2 p) { return view.WorldToScreen(item.toWorld.Apply(p)); });
}

template <class ToPixel>
void SdlRenderBackend::DrawGlyphs(const TextLayout& layout, int pixelSize, float unitsPerPixel,
                                  SDL_Color color, ToPixel toPixel,
                                  std::span<const TextColorRun> runs) {
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    uint32_t index = 0;
    size_t run = 0;
    layout.ForEachGlyph([&](char32_t c, Vec2 pen) {
        // Runs must be sorted by firstGlyph. With runs starting at 0 and 5, glyphs 0 to 4 take the
        // first colour and later ones the second, as color keeps its value between glyphs.
        while (run < runs.size() && runs[run].firstGlyph <= index) {
            color = ToSdl(runs[run++].color);
        }
        // Counted before the early return, so spaces and glyphs without a texture still hold their
        // place in the run numbering.
        ++index;
        const GlyphCache::Glyph* glyph = glyphs_.Get(c, pixelSize);
        if (glyph == nullptr || glyph->texture == nullptr) {
            return;
        }
        const float left = pen.x + static_cast<float>(glyph->offsetX) * unitsPerPixel;
        // The pen sits on the baseline and layout y points up. At 0.025 units per pixel, an ascent
        // of 30 and a height of 40 put top 0.75 above the pen and bottom 0.25 below it.
        const float top = pen.y + static_cast<float>(glyph->ascent) * unitsPerPixel;
        const float right = left + static_cast<float>(glyph->width) * unitsPerPixel;
        const float bottom = top - static_cast<float>(glyph->height) * unitsPerPixel;
        auto corner = [&](float x, float y, float u, float v) {
            return MakeVertex(toPixel(Vec2{x, y}), color, u, v);
        };
        const SDL_Vertex verts[4] = {corner(left, top, 0, 0), corner(right, top, 1, 0),
                                     corner(right, bottom, 1, 1), corner(left, bottom, 0, 1)};
        SDL_RenderGeometry(renderer_, glyph->texture, verts, 4, quad, 6);
    });
}

float SdlRenderBackend::WindowScale() const {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return std::max(scaleX, 1e-3f);
}

void SdlRenderBackend::DrawOverlay(const OverlayList& overlay) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < overlay.Size(); ++i) {
        const OverlayItem& item = overlay.At(i);
        if (item.kind == OverlayItem::Kind::TEXT) {
            DrawOverlayText(item);
        } else {
            DrawOverlayTriangles(overlay, item);
        }
    }
}

// Screen points count from the bottom-left; the renderer's logical pixels from the top-left.
void SdlRenderBackend::DrawOverlayTriangles(const OverlayList& overlay, const OverlayItem& item) {
    SDL_Texture* texture = nullptr;
    if (item.kind == OverlayItem::Kind::IMAGE) {
        const float scale = WindowScale();
        // The cache gets window pixels, not logical ones: a picture 24 wide at scale 1.5 is
        // rasterized 36 wide. With a null result the shape is drawn in its vertex colours alone.
        texture = pictures_.Get(item.image, static_cast<int>(std::lround(item.pixelSize.x * scale)),
                                static_cast<int>(std::lround(item.pixelSize.y * scale)));
    }
    batchVertices_.clear();
    batchIndices_.clear();
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        const OverlayVertex& v = overlay.Vertices()[item.firstVertex + i];
        batchVertices_.push_back(MakeVertex({v.position.x, logicalSize_.y - v.position.y},
                                            ToSdl(v.color), v.uv.x, v.uv.y));
    }
    for (uint32_t i = 0; i < item.indexCount; ++i) {
        // No offset is needed, as the batch holds this item alone and starts at 0.
        batchIndices_.push_back(static_cast<int>(overlay.Indices()[item.firstIndex + i]));
    }
    if (!batchIndices_.empty()) {
        SDL_RenderGeometry(renderer_, texture, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

// The outline is the text drawn eight times around its place, under the text itself.
void SdlRenderBackend::DrawOverlayText(const OverlayItem& item) {
    if (!glyphs_.IsOpen()) {
        return;
    }
    const TextLayout layout(item.text, item.textSettings);
    const float emPixels = item.textSettings.emSize * WindowScale();
    const int pixelSize = static_cast<int>(std::lround(emPixels));
    if (pixelSize < GlyphCache::kMinPixelSize) {
        return;
    }
    const float unitsPerPixel = item.textSettings.emSize / static_cast<float>(pixelSize);
    const auto at = [&](Vec2 offset) {
        // The offset is captured by value because the returned mapping outlives the call that made
        // it.
        return [this, &item, offset](Vec2 p) {
            const Vec2 s = item.origin + offset + p;
            return Vec2{s.x, logicalSize_.y - s.y};
        };
    };
    if (item.outlineWidth > 0.0f) {
        const float d = item.outlineWidth;
        const Vec2 around[8] = {{0, d},  {d, d},   {d, 0},  {d, -d},
                                {0, -d}, {-d, -d}, {-d, 0}, {-d, d}};
        for (Vec2 offset : around) {
            // No colour runs are passed, so the outline keeps one colour under a multicoloured
            // text.
            DrawGlyphs(layout, pixelSize, unitsPerPixel, ToSdl(item.outlineColor), at(offset));
        }
    }
    DrawGlyphs(layout, pixelSize, unitsPerPixel, ToSdl(item.color), at({0, 0}), item.colorRuns);
}

}  // namespace engine
