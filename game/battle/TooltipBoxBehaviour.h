#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/Ref.h"
#include "engine/ui/UIText.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A small title-and-text panel (the selection screen's skill and item tooltips). Its texts get
// one space appended in the second frame after Show, which makes the text layout run again
// once the panel is really active.
class TooltipBoxBehaviour : public BehaviourBase {
public:
    // No data fields: everything is found or set at run time.
    static void DescribeFields(engine::FieldList<TooltipBoxBehaviour>& /*f*/) {}

    // Finds "Header/Title" and "Content"; called by the screen that owns the box.
    void Initialize();
    void Show(std::string_view title, std::string_view content);
    void Hide();

    engine::UIText* LabelTitle() const { return labelTitle.Get(); }
    engine::UIText* LabelContent() const { return labelContent.Get(); }

protected:
    void Tick() override;

private:
    engine::Ref<engine::UIText> labelTitle;
    engine::Ref<engine::UIText> labelContent;
    uint8_t transition = 0;
};

}  // namespace game
