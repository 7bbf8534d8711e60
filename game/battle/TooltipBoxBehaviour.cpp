#include "game/battle/TooltipBoxBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/UIRect.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

namespace {

// Breaks the text at spaces so that no line is wider than the label's rectangle; a word wider
// than the whole line stays on a line of its own.
std::string WrapToLabel(std::string_view text, const engine::UIText& label) {
    const auto* rect = label.Owner()->FindComponent<engine::UIRect>();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    if (width <= 0.0f || label.FontSize() <= 0.0f) {
        return std::string(text);
    }
    const float widthEm = width / label.FontSize();
    std::string out;
    std::string line;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && engine::TextLayout::LineWidthEm(candidate) > widthEm) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = candidate;
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        pos = end + 1;
    }
    return out + line;
}

}  // namespace

void TooltipBoxBehaviour::Initialize() {
    labelTitle =
        SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner()->Find("Header/Title"));
    labelContent =
        SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner()->Find("Content"));
}

void TooltipBoxBehaviour::Show(std::string_view title, std::string_view content) {
    Owner()->SetActive(true);
    if (engine::UIText* label = labelTitle.Get()) {
        label->SetText(title);
    }
    if (engine::UIText* label = labelContent.Get()) {
        label->SetText(WrapToLabel(content, *label));
    }
    transition = 2;
}

void TooltipBoxBehaviour::Hide() {
    Owner()->SetActive(false);
}

void TooltipBoxBehaviour::Tick() {
    if (transition == 0) {
        return;
    }
    --transition;
    if (transition != 0) {
        return;
    }
    for (engine::UIText* label : {labelTitle.Get(), labelContent.Get()}) {
        if (label != nullptr) {
            label->SetText(label->Text() + " ");
        }
    }
}

}  // namespace game
