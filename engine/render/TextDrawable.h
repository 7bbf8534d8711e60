#pragma once

#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"

namespace engine {

// A text drawn in the world on its node (floating numbers, labels over units), in the game
// font and the drawable's tint. Its size in world units is fontSize x characterSize for one em,
// so a template can keep familiar font sizes and scale them to the world.
class TextDrawable : public Drawable {
public:
    // Data fields: the drawable's, "text", "fontSize" (1 or more), "characterSize",
    // "alignment", "anchor", "lineSpacing".
    static void DescribeFields(FieldList<TextDrawable>& f);

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }
    int FontSize() const { return fontSize_; }
    // Sizes below 1 are raised to 1.
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float worldUnitsPerPoint) { characterSize_ = worldUnitsPerPoint; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

    // One em in the node's units.
    float EmSize() const { return static_cast<float>(fontSize_) * characterSize_; }
    // The layout of the current text in the node's units.
    TextLayout Layout() const;

protected:
    void Emit(DrawList& list, const EmitContext& context) const override;
    Bounds2 LocalBounds() const override { return Layout().Box(); }

private:
    std::string text_;
    int fontSize_ = 40;
    float characterSize_ = 0.01f;
    TextAlignment alignment_ = TextAlignment::CENTER;
    TextAnchor anchor_ = TextAnchor::MIDDLE_CENTER;
    float lineSpacing_ = 1.0f;
};

}  // namespace engine
