#pragma once

namespace engine {

// Horizontal metrics of the game's one font, so that a text's size is known without a font
// renderer: headless runs and the window measure texts alike. Lengths are in em, the font
// size; glyphs outside the table measure as the replacement character.
class FontMetrics {
public:
    // The font these metrics describe; the window backend draws with it.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // From the top of a line to its baseline, and from one line's top to the next.
    static constexpr float kAscent = 1901.0f / 2048.0f;
    static constexpr float kLineHeight = 2384.0f / 2048.0f;

    // How far the pen moves after drawing `codepoint`.
    static float Advance(char32_t codepoint);
};

}  // namespace engine
