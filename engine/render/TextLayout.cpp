/*
 * Measures UTF-8 text line by line in em and turns the widest line and the line count into a box
 * placed around the node at the origin, with y pointing up. ForEachGlyph later splits the same
 * text again and uses LineStartX to set each line inside that box, so both passes must split and
 * measure alike. The text is only viewed, so its storage must outlive the layout.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Horizontal and vertical share of the box that lies left of and above the node.
Vec2 AnchorFactors(TextAnchor anchor) {
    // Relies on the enum being declared in rows of three: MIDDLE_RIGHT is 5, so column 2 and row 1
    // give (1, 0.5).
    const int i = static_cast<int>(anchor);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

}  // namespace

TextLayout::TextLayout(std::string_view utf8, const Settings& settings)
    : text_(utf8), settings_(settings) {
    if (text_.empty()) {
        return;
    }
    float widest = 0.0f;
    size_t lineStart = 0;
    // The comparison includes the end of the text, so a trailing '\n' opens one more, empty line:
    // "a\n" counts as two.
    while (lineStart <= text_.size()) {
        size_t lineEnd = text_.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text_.size();
        }
        widest = std::max(widest, LineWidthEm(text_.substr(lineStart, lineEnd - lineStart),
                                              settings_.letterSpacing));
        ++lineCount_;
        lineStart = lineEnd + 1;
    }
    const float width = widest * settings_.emSize;
    // The first line takes a full line height and only the later ones are scaled by the spacing:
    // three lines at 1.5 make 1 + 2 * 1.5 = 4 line heights.
    const float height =
        LineHeight() * (1.0f + static_cast<float>(lineCount_ - 1) * settings_.lineSpacing);
    const Vec2 f = AnchorFactors(settings_.anchor);
    const Vec2 topLeft{-f.x * width, f.y * height};
    box_ = Bounds2::FromMinMax({topLeft.x, topLeft.y - height}, {topLeft.x + width, topLeft.y});
}

float TextLayout::LineStartX(float lineWidth) const {
    switch (settings_.alignment) {
        case TextAlignment::LEFT:
            return box_.min.x;
        case TextAlignment::CENTER:
            return box_.min.x + (box_.Size().x - lineWidth) * 0.5f;
        case TextAlignment::RIGHT:
            return box_.max.x - lineWidth;
    }
    return box_.min.x;
}

float TextLayout::LineWidthEm(std::string_view line, float letterSpacing) {
    float width = 0.0f;
    char32_t previous = 0;
    for (size_t pos = 0; pos < line.size();) {
        const char32_t c = NextCodepoint(line, pos);
        // previous is left alone, so the glyphs on either side of a control character still kern
        // as neighbours.
        if (c < 0x20) {
            continue;
        }
        if (previous != 0) {
            width += FontMetrics::Kerning(previous, c) + letterSpacing;
        }
        width += FontMetrics::Advance(c);
        previous = c;
    }
    return width;
}

char32_t TextLayout::NextCodepoint(std::string_view utf8, size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    // pos must be inside the text. At least this one byte is consumed even when malformed, so
    // loops over a line come to an end.
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size() || (byte(pos) & 0xC0) != 0x80) {
            return kReplacement;  // the broken sequence ends before this byte
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        c = (c << 6) | (byte(pos++) & 0x3F);
    }
    return c;
}

}  // namespace engine
