/*
 * Tests one collider against the enabled criteria, rejecting at the first that fails; the owner is
 * needed only for depth.
 */
#include "engine/physics/ColliderFilter.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool ColliderFilter::Accepts(const Collider& collider) const {
    if (collider.IsTrigger() && !useTriggers) {
        return false;
    }
    // With useLayerMask on, an empty mask rejects every collider.
    if (useLayerMask && (LayerBit(collider.Layer()) & layerMask) == 0) {
        return false;
    }
    if (useDepth) {
        const float z = collider.Owner()->WorldPosition().z;
        if (z < minDepth || z > maxDepth) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
