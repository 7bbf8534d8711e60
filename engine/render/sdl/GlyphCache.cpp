/*
 * Turns code points into white SDL textures with SDL_ttf and keeps them by code point and pixel
 * size. Open must succeed first, since Get gives null without a font. A miss in Get goes to
 * Render, which resizes the one shared font when needed, and the result is stored even when it has
 * no texture. Clear destroys the textures, so the renderer must outlive the cache.
 */
#include "engine/render/sdl/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

GlyphCache::GlyphCache(SDL_Renderer* renderer) : renderer_(renderer) {}

GlyphCache::~GlyphCache() {
    Clear();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}

bool GlyphCache::Open(const char* fontFile, std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    font_ = TTF_OpenFont(fontFile, 32);
    if (font_ == nullptr) {
        error = std::string("cannot open font ") + fontFile + ": " + TTF_GetError();
        return false;
    }
    fontPixelSize_ = 32;
    return true;
}

const GlyphCache::Glyph* GlyphCache::Get(char32_t codepoint, int pixelSize) {
    if (font_ == nullptr) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // The clamped size is at most 512 and fits the low 16 bits, so keys cannot collide: 'A' (65)
    // at 32 pixels gives 65 * 65536 + 32 = 4259872.
    const uint64_t key =
        (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        if (glyphs_.size() >= kMaxGlyphs) {
            // This destroys the textures of glyphs handed out earlier, so a caller must not keep a
            // returned pointer across another Get.
            Clear();
        }
        it = glyphs_.emplace(key, Render(codepoint, pixelSize)).first;
    }
    return &it->second;
}

GlyphCache::Glyph GlyphCache::Render(char32_t codepoint, int pixelSize) {
    Glyph glyph;
    // The size is noted just on success, so a failed change is tried again at the next glyph.
    if (pixelSize != fontPixelSize_ && TTF_SetFontSize(font_, pixelSize) == 0) {
        fontPixelSize_ = pixelSize;
    }
    glyph.ascent = TTF_FontAscent(font_);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY,
                           &advance) != 0 ||
        maxX <= minX) {
        return glyph;  // unknown or blank: nothing to draw
    }
    // The rendered surface starts at the pen, or at the glyph's left edge when it reaches
    // back past the pen (a 'j').
    glyph.offsetX = std::min(0, minX);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(codepoint),
                                                     SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return glyph;
    }
    glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    glyph.width = surface->w;
    glyph.height = surface->h;
    SDL_FreeSurface(surface);
    if (glyph.texture != nullptr) {
        SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    }
    return glyph;
}

void GlyphCache::Clear() {
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.texture != nullptr) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    glyphs_.clear();
}

}  // namespace engine
