#pragma once

#include <memory>
#include <vector>

#include "engine/render/ShapeSprite.h"
#include "game/actor/UnitAttribute.h"

namespace game {

// The wall's attribute record: the unit record plus its picture per damage state, index 0
// intact. It is built with the plain unit Build.
class BuildingAttribute : public UnitAttribute {
public:
    BuildingAttribute() = default;

    std::vector<std::shared_ptr<const engine::ShapeSprite>> spriteState;
};

}  // namespace game
