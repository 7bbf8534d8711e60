#pragma once

#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Collider;

// Which colliders a collider query accepts. Everything is off by default, which accepts every
// solid (non-trigger) collider.
struct ColliderFilter {
    // Accept trigger colliders too.
    bool useTriggers = false;
    // Accept only colliders on a layer of layerMask.
    bool useLayerMask = false;
    LayerMask layerMask = 0;
    // Accept only colliders whose node's world z lies in [minDepth, maxDepth].
    bool useDepth = false;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;

    bool Accepts(const Collider& collider) const;
};

}  // namespace engine
