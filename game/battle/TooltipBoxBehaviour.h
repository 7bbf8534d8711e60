#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class UIText;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A small panel with a title and a text. Two frames after it is shown, both labels gain a
// trailing space, which makes the text layout run again once the panel is active.
class TooltipBoxBehaviour : public BehaviourBase {
public:
    // Nothing authored: the labels are "Header/Title" and "Content".
    static void DescribeFields(engine::FieldList<TooltipBoxBehaviour>& f);

    void Initialize();
    void Show(std::string_view title, std::string_view content);
    void Hide();

    engine::Ref<engine::UIText> labelTitle;
    engine::Ref<engine::UIText> labelContent;
    uint8_t transition = 0;

protected:
    void Tick() override;
};

}  // namespace game
