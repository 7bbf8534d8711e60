#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/OverlayList.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A text label laid out in its rectangle: the anchor names the point of the rectangle the text
// block sits on (UPPER_LEFT: the block's top-left in the rectangle's top-left corner), the
// alignment places the lines inside the block. The font size is in reference units, so texts
// scale with the canvas. An outline of `outlineWidth` reference units in `outlineColor` goes
// round the glyphs when the width is above 0.
//
// With rich text on, the markup tags <b>, <i>, <size=…>, <color=…>, <material=…> and their
// closing tags are taken out before layout. <color=#RRGGBB> and <color=#RRGGBBAA> colour the
// words up to their </color> (nested ones inside; an unreadable colour keeps the one around
// it); the other tags show the words as they are.
class UIText : public UIGraphic {
public:
    // Data fields: the graphic's, "text", "fontSize", "alignment", "anchor", "lineSpacing",
    // "richText", "outlineColor", "outlineWidth".
    static void DescribeFields(FieldList<UIText>& f);

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    bool RichText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    // Extra room between letters in em; set by code (a letter-spacing effect), not by data.
    float LetterSpacing() const { return letterSpacing_; }
    void SetLetterSpacing(float em) { letterSpacing_ = em; }

    // What is laid out: the text, without its markup when rich text is on.
    std::string_view ShownText() const;
    // The text's layout in reference units, placed relative to the anchor point.
    TextLayout Layout(float scale = 1.0f) const;

    // Appends `text` without the markup tags a rich-text label understands; with `runs`,
    // also the colour runs of its <color> tags, starting in `base`.
    static void StripMarkup(std::string_view text, std::string& out,
                            std::vector<TextColorRun>* runs = nullptr,
                            const Color& base = Color::White());
    // The colour runs of the shown text; empty when it is drawn in the label's colour only.
    const std::vector<TextColorRun>& ColorRuns() const;

    void Emit(OverlayList& list, const Bounds2& screenRect, float scale) const override;

private:
    TextLayout::Settings SettingsAt(float scale) const;

    std::string text_;
    float fontSize_ = 24.0f;
    TextAlignment alignment_ = TextAlignment::CENTER;
    TextAnchor anchor_ = TextAnchor::MIDDLE_CENTER;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0.0f;
    float letterSpacing_ = 0.0f;
    // The stripped text and the text it was made from, remade only when the text changes.
    mutable std::string shown_;
    mutable std::string shownSource_;
    mutable std::vector<TextColorRun> runs_;
    mutable Color runsBase_;
};

}  // namespace engine
