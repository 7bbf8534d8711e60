#include "game/effects/LetterSpacing.h"

#include <regex>
#include <string>

#include "engine/data/FieldList.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UIText.h"

namespace game {

void LetterSpacing::DescribeFields(engine::FieldList<LetterSpacing>& f) {
    f.Add("spacing", &LetterSpacing::spacing).Add("useRichText", &LetterSpacing::useRichText);
}

size_t LetterSpacing::CountLetters(std::string_view line, bool useRichText) {
    std::string plain(line);
    if (useRichText) {
        static const std::regex tags{std::string(SupportedTagRegexPattersn)};
        plain = std::regex_replace(plain, tags, "");
    }
    size_t letters = 0;
    for (size_t pos = 0; pos < plain.size();) {
        engine::TextLayout::NextCodepoint(plain, pos);
        ++letters;
    }
    return letters;
}

void LetterSpacing::Construct() {
    label_ = Owner()->FindComponent<engine::UIText>();
}

// The label's layout puts the room between its shown letters, skipping the markup a rich
// label takes out, which is what counting the letters without the tags gives.
void LetterSpacing::Tick() {
    if (engine::UIText* label = label_.Get()) {
        label->SetLetterSpacing(spacing / 100.0f);
    }
}

void LetterSpacing::OnDisabled() {
    if (engine::UIText* label = label_.Get()) {
        label->SetLetterSpacing(0.0f);
    }
}

}  // namespace game
