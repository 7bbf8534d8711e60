#include "engine/render/TextDrawable.h"

namespace engine {

TextLayout TextDrawable::Layout() const {
    TextLayout::Settings settings;
    settings.emSize = EmSize();
    settings.alignment = alignment_;
    settings.anchor = anchor_;
    settings.lineSpacing = lineSpacing_;
    return TextLayout(text_, settings);
}

void TextDrawable::Emit(DrawList& list, const EmitContext& context) const {
    if (text_.empty() || EmSize() <= 0.0f) {
        return;
    }
    list.AddText(this, context.key, context.toWorld, context.tint);
}

}  // namespace engine
