/*
 * Describes the colour that derived graphics inherit as a data field.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/data/FieldList.h"

namespace engine {

void UIGraphic::DescribeFields(FieldList<UIGraphic>& f) {
    f.Add("color", &UIGraphic::color_);
}

}  // namespace engine
