/*
 * Counts down in unscaled time, flips the label's enabled state at zero and reloads the counter.
 * Construct looks the label up once, and Tick works through that reference.
 */
#include "game/effects/TextUIBlinkBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/ui/UIText.h"

namespace game {

void TextUIBlinkBehaviour::DescribeFields(engine::FieldList<TextUIBlinkBehaviour>& f) {
    f.Add("blinkInterval", &TextUIBlinkBehaviour::blinkInterval);
}

void TextUIBlinkBehaviour::Construct() {
    label = Owner()->FindComponent<engine::UIText>();
}

void TextUIBlinkBehaviour::Tick() {
    engine::UIText* text = label.Get();
    if (text == nullptr) {
        SetEnabled(false);
        return;
    }
    if (blinkInterval <= 0.0f) {
        return;
    }
    timeTransition -= OwnerWorld()->Time().UnscaledDelta();
    if (timeTransition <= 0.0f) {
        text->SetEnabled(!text->IsEnabled());
        // A full reload drops any overshoot, so a long frame flips the label just once.
        timeTransition = blinkInterval;
    }
}

}  // namespace game
