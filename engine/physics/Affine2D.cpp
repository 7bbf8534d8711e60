/*
 * Maps three local points through the node; subtracting the mapped origin removes translation,
 * leaving each axis's direction and scale.
 */
#include "engine/physics/Affine2D.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Affine2D Affine2D::OfNode(const SceneObject& node) {
    const Vec2 origin = node.LocalToWorld({0.0f, 0.0f, 0.0f}).XY();
    return {origin, node.LocalToWorld({1.0f, 0.0f, 0.0f}).XY() - origin,
            node.LocalToWorld({0.0f, 1.0f, 0.0f}).XY() - origin};
}

}  // namespace engine
