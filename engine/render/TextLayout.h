#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/data/EnumMember.h"
#include "engine/math/Vec2.h"
#include "engine/math/Bounds2.h"
#include "engine/render/FontMetrics.h"

namespace engine {

// How each line sits inside the text's box.
enum class TextAlignment { LEFT, CENTER, RIGHT };
// Which point of the text's box lies on the node.
// clang-format off
enum class TextAnchor {
    UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
    MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
    LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
};
// clang-format on

constexpr std::array<EnumMember<TextAlignment>, 3> EnumMembers(TextAlignment) {
    return {{{"LEFT", TextAlignment::LEFT},
             {"CENTER", TextAlignment::CENTER},
             {"RIGHT", TextAlignment::RIGHT}}};
}

constexpr std::array<EnumMember<TextAnchor>, 9> EnumMembers(TextAnchor) {
    return {{{"UPPER_LEFT", TextAnchor::UPPER_LEFT},
             {"UPPER_CENTER", TextAnchor::UPPER_CENTER},
             {"UPPER_RIGHT", TextAnchor::UPPER_RIGHT},
             {"MIDDLE_LEFT", TextAnchor::MIDDLE_LEFT},
             {"MIDDLE_CENTER", TextAnchor::MIDDLE_CENTER},
             {"MIDDLE_RIGHT", TextAnchor::MIDDLE_RIGHT},
             {"LOWER_LEFT", TextAnchor::LOWER_LEFT},
             {"LOWER_CENTER", TextAnchor::LOWER_CENTER},
             {"LOWER_RIGHT", TextAnchor::LOWER_RIGHT}}};
}

// Places the glyphs of a UTF-8 string, split into lines at '\n', with the game font's own
// advances and kerning pairs.
// Units are the caller's (world units for a text drawable): `emSize` is the font size in them.
// Works on the string in place and allocates nothing, so it can run every frame.
class TextLayout {
public:
    struct Settings {
        float emSize = 1.0f;
        TextAlignment alignment = TextAlignment::CENTER;
        TextAnchor anchor = TextAnchor::MIDDLE_CENTER;
        float lineSpacing = 1.0f;  // line-to-line distance in line heights
        float letterSpacing = 0.0f;  // extra room between neighbouring glyphs, in em
    };

    TextLayout(std::string_view utf8, const Settings& settings);

    // The box of all lines, placed by the anchor; empty for an empty string.
    const Bounds2& Box() const { return box_; }
    size_t LineCount() const { return lineCount_; }
    float LineHeight() const { return FontMetrics::LineHeight() * settings_.emSize; }

    // Calls visit(codepoint, penOrigin) for every glyph, where penOrigin is the left end of the
    // glyph on its line's baseline. Spaces are visited too.
    template <class Visit>
    void ForEachGlyph(Visit&& visit) const;

    // The code point at pos (advancing pos past it); U+FFFD for a malformed sequence.
    static char32_t NextCodepoint(std::string_view utf8, size_t& pos);
    // The width of one line (no '\n' inside) in em, kerning and letter spacing included.
    static float LineWidthEm(std::string_view line, float letterSpacing = 0.0f);

private:
    float LineStartX(float lineWidth) const;

    std::string_view text_;
    Settings settings_;
    Bounds2 box_;
    size_t lineCount_ = 0;
};

template <class Visit>
void TextLayout::ForEachGlyph(Visit&& visit) const {
    if (box_.IsEmpty()) {
        return;
    }
    const float em = settings_.emSize;
    float baseline = box_.max.y - FontMetrics::Ascent() * em;
    size_t lineStart = 0;
    while (lineStart <= text_.size()) {
        size_t lineEnd = text_.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text_.size();
        }
        const std::string_view line = text_.substr(lineStart, lineEnd - lineStart);
        float x = LineStartX(LineWidthEm(line, settings_.letterSpacing) * em);
        char32_t previous = 0;
        for (size_t pos = 0; pos < line.size();) {
            const char32_t c = NextCodepoint(line, pos);
            if (c < 0x20) {
                continue;  // control characters take no room
            }
            if (previous != 0) {
                x += (FontMetrics::Kerning(previous, c) + settings_.letterSpacing) * em;
            }
            visit(c, Vec2{x, baseline});
            x += FontMetrics::Advance(c) * em;
            previous = c;
        }
        baseline -= LineHeight() * settings_.lineSpacing;
        lineStart = lineEnd + 1;
    }
}

}  // namespace engine
