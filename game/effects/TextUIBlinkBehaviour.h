#pragma once

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class UIText;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Makes the interface text on its object blink: every blinkInterval seconds of real time (it
// blinks on while the game is paused) the label is switched off or on again, the first time on
// the first frame. Without a label it switches itself off; an interval of 0 or less holds the
// label as it is.
class TextUIBlinkBehaviour : public BehaviourBase {
public:
    // Data fields: "blinkInterval".
    static void DescribeFields(engine::FieldList<TextUIBlinkBehaviour>& f);

    float blinkInterval = 0.5f;
    engine::Ref<engine::UIText> label;
    float timeTransition = 0.0f;

protected:
    void Construct() override;
    void Tick() override;
};

}  // namespace game
