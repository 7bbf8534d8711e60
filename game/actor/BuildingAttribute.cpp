/*
 * Adds the list of pictures per damage state to the unit record's data fields.
 */
#include "game/actor/BuildingAttribute.h"

#include "engine/data/FieldList.h"

namespace game {

void BuildingAttribute::DescribeFields(engine::FieldList<BuildingAttribute>& f) {
    f.Inherit<UnitAttribute>().Add("spriteState", &BuildingAttribute::spriteState);
}

}  // namespace game
