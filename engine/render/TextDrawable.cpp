/*
 * Hands the text to the draw list as one item instead of building triangles, and measures it with
 * a TextLayout made afresh from the current fields at each call.
 */
#include "engine/render/TextDrawable.h"

#include "engine/data/FieldList.h"

namespace engine {

void TextDrawable::DescribeFields(FieldList<TextDrawable>& f) {
    f.Inherit<Drawable>()
        .Add("text", &TextDrawable::text_)
        .Add("fontSize", &TextDrawable::fontSize_)
        .Add("characterSize", &TextDrawable::characterSize_)
        .Add("alignment", &TextDrawable::alignment_)
        .Add("anchor", &TextDrawable::anchor_)
        .Add("lineSpacing", &TextDrawable::lineSpacing_)
        .Check([](const TextDrawable& t) {
            return t.fontSize_ >= 1 ? "" : "fontSize must be at least 1";
        });
}

TextLayout TextDrawable::Layout() const {
    TextLayout::Settings settings;
    settings.emSize = EmSize();
    settings.alignment = alignment_;
    settings.anchor = anchor_;
    settings.lineSpacing = lineSpacing_;
    // The layout only views text_, so it must not be used after the text changes or the drawable
    // is gone.
    return TextLayout(text_, settings);
}

void TextDrawable::Emit(DrawList& list, const EmitContext& context) const {
    // characterSize has no lower limit, so the em size can be zero or negative even with a valid
    // fontSize.
    if (text_.empty() || EmSize() <= 0.0f) {
        return;
    }
    list.AddText(this, context.key, context.toWorld, context.tint);
}

}  // namespace engine
