/*
 * Turns a label's string, markup included, into a text entry of the overlay list. StripMarkup
 * copies the visible bytes and notes at which glyph the colour changes; ShownText keeps its result
 * in mutable members, which ColorRuns reads after calling it, so both describe the same text.
 * Layout and Emit share SettingsAt, the first at a caller's scale, the second at the canvas scale
 * together with the anchor point, outline and colour runs.
 */
#include "engine/ui/UIText.h"

#include <array>

#include "engine/data/FieldList.h"
#include "engine/render/OverlayList.h"

namespace engine {

namespace {

// The length of the markup tag at the start of `rest`, or 0 when it holds none.
size_t TagLength(std::string_view rest) {
    static constexpr std::array<std::string_view, 4> kPlain = {"<b>", "</b>", "<i>", "</i>"};
    static constexpr std::array<std::string_view, 6> kValued = {
        "<size=", "</size>", "<color=", "</color>", "<material=", "</material>"};
    for (std::string_view tag : kPlain) {
        if (rest.starts_with(tag)) {
            return tag.size();
        }
    }
    for (std::string_view tag : kValued) {
        if (!rest.starts_with(tag)) {
            continue;
        }
        if (tag.back() == '>') {
            return tag.size();
        }
        // For a size tag with the value 30 the search starts at 6, finds the bracket at 8 and
        // returns 9. A tag without its closing bracket returns 0, so its characters stay in the
        // shown text.
        const size_t close = rest.find('>', tag.size());
        return close == std::string_view::npos ? 0 : close + 1;
    }
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", quoted or not; anything else keeps `fallback`.
Color ParseColor(std::string_view value, const Color& fallback) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) {
        return fallback;
    }
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds; nine give a fourth for alpha, which otherwise stays 1.
    for (size_t c = 0; c * 2 + 1 < value.size(); ++c) {
        const int hi = HexDigit(value[1 + 2 * c]);
        const int lo = HexDigit(value[2 + 2 * c]);
        if (hi < 0 || lo < 0) {
            return fallback;
        }
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Alpha multiplies the surrounding one, so the coloured words of a half-transparent label are
    // half transparent too.
    return {channels[0], channels[1], channels[2], channels[3] * fallback.a};
}

// Share of the rectangle left of and below the anchor point, as TextLayout places its box.
Vec2 AnchorPoint(const Bounds2& rect, TextAnchor anchor) {
    // Anchor values run in rows of three from the top: 5 gives fx = 1 and fy = 0.5, the right edge
    // at half height.
    const int i = static_cast<int>(anchor);
    const float fx = 0.5f * static_cast<float>(i % 3);
    const float fy = 0.5f * static_cast<float>(i / 3);
    const Vec2 size = rect.Size();
    return {rect.min.x + fx * size.x, rect.max.y - fy * size.y};
}

}  // namespace

void UIText::DescribeFields(FieldList<UIText>& f) {
    f.Inherit<UIGraphic>()
        .Add("text", &UIText::text_)
        .Add("fontSize", &UIText::fontSize_)
        .Add("alignment", &UIText::alignment_)
        .Add("anchor", &UIText::anchor_)
        .Add("lineSpacing", &UIText::lineSpacing_)
        .Add("richText", &UIText::richText_)
        .Add("outlineColor", &UIText::outlineColor_)
        .Add("outlineWidth", &UIText::outlineWidth_)
        .Check(
            [](const UIText& t) { return t.fontSize_ > 0.0f ? "" : "fontSize must be positive"; });
}

void UIText::StripMarkup(std::string_view text, std::string& out, std::vector<TextColorRun>* runs,
                         const Color& base) {
    std::vector<Color> open;  // colours of the <color> tags not closed yet
    uint32_t glyphs = 0;
    // For "a", then a red "b" in colour tags, then "c", this adds {1, red} and {2, base}; glyph 0
    // gets no run of its own.
    const auto startRun = [&] {
        if (runs == nullptr) {
            return;
        }
        const Color color = open.empty() ? base : open.back();
        if (!runs->empty() && runs->back().firstGlyph == glyphs) {
            runs->back().color = color;  // nothing was drawn in the previous one
        } else {
            runs->push_back({glyphs, color});
        }
    };
    for (size_t i = 0; i < text.size();) {
        const size_t tag = text[i] == '<' ? TagLength(text.substr(i)) : 0;
        if (tag == 0) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // A glyph begins at every byte that is not a UTF-8 continuation or a control.
            glyphs += (byte & 0xC0) != 0x80 && byte >= 0x20 ? 1 : 0;
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view markup = text.substr(i, tag);
        if (markup.starts_with("<color=")) {
            const Color around = open.empty() ? base : open.back();
            // An unreadable colour is pushed too, as a copy of the one around it, so that its
            // closing tag pops its own entry and not the outer one.
            open.push_back(ParseColor(markup.substr(7, markup.size() - 8), around));
            startRun();
        } else if (markup == "</color>" && !open.empty()) {
            open.pop_back();
            startRun();
        }
        // Recognised tags are left out of the output even when they change no colour, a stray
        // closing colour tag included.
        i += tag;
    }
}

std::string_view UIText::ShownText() const {
    if (!richText_ || text_.find('<') == std::string::npos) {
        return text_;
    }
    // The runs store the label's colour itself, so a new colour remakes them just as new text
    // does. Views returned earlier point into shown_ and must not be used after this.
    if (shownSource_ != text_ || !(runsBase_ == GetColor())) {
        shownSource_ = text_;
        runsBase_ = GetColor();
        shown_.clear();
        runs_.clear();
        StripMarkup(text_, shown_, &runs_, runsBase_);
    }
    return shown_;
}

const std::vector<TextColorRun>& UIText::ColorRuns() const {
    static const std::vector<TextColorRun> kNone;
    // The same test as in ShownText, since runs_ may still hold the runs of an earlier rich text.
    if (!richText_ || text_.find('<') == std::string::npos) {
        return kNone;
    }
    // Called for its side effect of bringing runs_ up to date.
    ShownText();
    return runs_;
}

TextLayout::Settings UIText::SettingsAt(float scale) const {
    TextLayout::Settings s;
    s.emSize = fontSize_ * scale;
    s.alignment = alignment_;
    s.anchor = anchor_;
    s.lineSpacing = lineSpacing_;
    s.letterSpacing = letterSpacing_;
    return s;
}

TextLayout UIText::Layout(float scale) const {
    return TextLayout(ShownText(), SettingsAt(scale));
}

void UIText::Emit(OverlayList& list, const Bounds2& screenRect, float scale) const {
    const std::string_view shown = ShownText();
    if (shown.empty() || fontSize_ * scale <= 0.0f || screenRect.IsEmpty()) {
        return;
    }
    const float outline = outlineWidth_ > 0.0f ? outlineWidth_ * scale : 0.0f;
    // ColorRuns goes through ShownText again, but text and colour are unchanged since the call
    // above, so nothing is remade and `shown` stays valid.
    list.AddText(shown, SettingsAt(scale), AnchorPoint(screenRect, anchor_), GetColor(),
                 outlineColor_, outline, ColorRuns());
}

}  // namespace engine
