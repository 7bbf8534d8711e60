/*
 * Derives an object's local z from heights: world y 5 with a translation at local y 2 gives 3.
 */
#include "game/effects/DepthSorting.h"

namespace game {

void DepthSorting::UpdateDepth(engine::SceneObject& object,
                               const engine::SceneObject* translation) {
    engine::Vec3 local = object.LocalPosition();
    local.z =
        object.WorldPosition().y - (translation != nullptr ? translation->LocalPosition().y : 0.0f);
    object.SetLocalPosition(local);
}

}  // namespace game
