#include "game/battle/TooltipBoxBehaviour.h"

#include "game/core/SceneObjectExtensions.h"

namespace game {

void TooltipBoxBehaviour::Initialize() {
    labelTitle = SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner()->Find("Header/Title"));
    labelContent = SceneObjectExtensions::GetSafeComponent<engine::UIText>(Owner()->Find("Content"));
}

void TooltipBoxBehaviour::Show(std::string_view title, std::string_view content) {
    Owner()->SetActive(true);
    if (engine::UIText* label = labelTitle.Get()) {
        label->SetText(title);
    }
    if (engine::UIText* label = labelContent.Get()) {
        label->SetText(content);
    }
    transition = 2;
}

void TooltipBoxBehaviour::Hide() { Owner()->SetActive(false); }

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
