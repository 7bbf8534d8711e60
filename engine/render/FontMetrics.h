#pragma once

namespace engine {

// Horizontal and vertical metrics of the game's one font, read from the font file itself
// (through FreeType, with no renderer), so headless runs and the window measure texts alike and
// every script the font covers measures right. Lengths are in em, the font size. Glyphs the font
// lacks measure as its missing-glyph box. When the font cannot be read, every glyph measures
// kFallbackAdvance and the engine log says why, once.
class FontMetrics {
public:
    // The font these metrics describe; the window backend draws with it.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kFallbackAdvance = 0.6f;

    // From the top of a line to its baseline, and from one line's top to the next.
    static float Ascent();
    static float LineHeight();
    // How far the pen moves after drawing `codepoint`.
    static float Advance(char32_t codepoint);
    // The correction of the pen between two neighbouring glyphs (negative pulls them together,
    // as in "AV"); 0 for pairs the font does not kern.
    static float Kerning(char32_t left, char32_t right);
    // False when the font file could not be read and the fallbacks are in use.
    static bool FontLoaded();
};

}  // namespace engine
