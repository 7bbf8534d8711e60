#pragma once

#include "game/effects/DepthBehaviour.h"

namespace game {

// The depth sorter of skeleton-animated objects: the same fields and rules as DepthBehaviour
// (its own name in scenes, its TYPE the same enumeration).
class SpriterDepthBehaviour : public DepthBehaviour {
public:
    static void DescribeFields(engine::FieldList<SpriterDepthBehaviour>& f);
};

}  // namespace game
