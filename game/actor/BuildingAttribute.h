#pragma once

#include <memory>
#include <vector>

#include "engine/render/ShapeSprite.h"
#include "game/actor/UnitAttribute.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The wall's attribute record: the unit record plus its picture per damage state, index 0
// intact. It is built with the plain unit Build.
class BuildingAttribute : public UnitAttribute {
public:
    BuildingAttribute() = default;

    // Data fields: the unit record's, "spriteState" (a list of sprite records).
    static void DescribeFields(engine::FieldList<BuildingAttribute>& f);

    std::vector<std::shared_ptr<const engine::ShapeSprite>> spriteState;
};

}  // namespace game
