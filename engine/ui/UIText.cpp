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
        const size_t close = rest.find('>', tag.size());
        return close == std::string_view::npos ? 0 : close + 1;
    }
    return 0;
}

// Share of the rectangle left of and below the anchor point, as TextLayout places its box.
Vec2 AnchorPoint(const Bounds2& rect, TextAnchor anchor) {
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
        .Check([](const UIText& t) {
            return t.fontSize_ > 0.0f ? "" : "fontSize must be positive";
        });
}

void UIText::StripMarkup(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size();) {
        const size_t tag = text[i] == '<' ? TagLength(text.substr(i)) : 0;
        if (tag > 0) {
            i += tag;
        } else {
            out.push_back(text[i++]);
        }
    }
}

std::string_view UIText::ShownText() const {
    if (!richText_ || text_.find('<') == std::string::npos) {
        return text_;
    }
    if (shownSource_ != text_) {
        shownSource_ = text_;
        shown_.clear();
        StripMarkup(text_, shown_);
    }
    return shown_;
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
    list.AddText(shown, SettingsAt(scale), AnchorPoint(screenRect, anchor_), GetColor(),
                 outlineColor_, outline);
}

}  // namespace engine
