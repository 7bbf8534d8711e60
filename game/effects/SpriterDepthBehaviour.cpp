/*
 * Describes the class's data fields as exactly those inherited from DepthBehaviour.
 */
#include "game/effects/SpriterDepthBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void SpriterDepthBehaviour::DescribeFields(engine::FieldList<SpriterDepthBehaviour>& f) {
    f.Inherit<DepthBehaviour>();
}

}  // namespace game
