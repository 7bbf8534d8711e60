/*
 * Fills, shows and hides a tooltip panel. Initialize must find the labels before Show can write to
 * them; Show then starts a short countdown, and Tick ends it by touching both texts once more.
 */
#include "game/battle/TooltipBoxBehaviour.h"

#include <string>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIText.h"

namespace game {

namespace {

// Null if the child or its text component is missing; Show and AppendSpace skip such a label.
engine::UIText* TextAt(engine::SceneObject* node, const char* path) {
    engine::SceneObject* child = node->Find(path);
    return child != nullptr ? child->FindComponent<engine::UIText>() : nullptr;
}

void AppendSpace(const engine::Ref<engine::UIText>& label) {
    if (engine::UIText* text = label.Get()) {
        std::string grown = text->Text();
        grown += ' ';
        text->SetText(grown);
    }
}

}  // namespace

void TooltipBoxBehaviour::DescribeFields(engine::FieldList<TooltipBoxBehaviour>&) {}

void TooltipBoxBehaviour::Initialize() {
    labelTitle = TextAt(Owner(), "Header/Title");
    labelContent = TextAt(Owner(), "Content");
}

void TooltipBoxBehaviour::Show(std::string_view title, std::string_view content) {
    Owner()->SetActive(true);
    if (engine::UIText* text = labelTitle.Get()) {
        text->SetText(title);
    }
    if (engine::UIText* text = labelContent.Get()) {
        text->SetText(content);
    }
    // Showing again during the countdown restarts it.
    transition = 2;
}

void TooltipBoxBehaviour::Hide() {
    Owner()->SetActive(false);
}

void TooltipBoxBehaviour::Tick() {
    if (transition == 0) {
        return;
    }
    // Goes 2, 1, 0: the second tick adds the spaces, and later ticks return early.
    --transition;
    if (transition == 0) {
        AppendSpace(labelTitle);
        AppendSpace(labelContent);
    }
}

}  // namespace game
