#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// White glyph textures of the game font, rendered once per code point and pixel size and kept
// for the life of the renderer. Texts tint them through vertex colours.
class GlyphCache {
public:
    struct Glyph {
        SDL_Texture* texture = nullptr;  // null for glyphs with nothing to draw (spaces)
        int width = 0;
        int height = 0;
        int offsetX = 0;  // where the texture starts relative to the pen, in pixels
        int ascent = 0;   // from the texture's top to the baseline, in pixels
    };

    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 512;
    // Past this many glyphs the cache starts over, so zooming cannot grow it without bound.
    static constexpr size_t kMaxGlyphs = 4096;

    explicit GlyphCache(SDL_Renderer* renderer);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False, with the reason, when the font could not be opened; texts are then not drawn.
    bool Open(const char* fontFile, std::string& error);
    bool IsOpen() const { return font_ != nullptr; }

    // The glyph at a pixel size (clamped to the limits above); null when it cannot be made.
    const Glyph* Get(char32_t codepoint, int pixelSize);
    size_t Size() const { return glyphs_.size(); }

private:
    Glyph Render(char32_t codepoint, int pixelSize);
    void Clear();

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontPixelSize_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
