#pragma once

#include "engine/scene/SceneObject.h"

namespace game {

// The depth rule the depth sorters share: an object's distance from the camera is its height
// on the battlefield, so the lower it stands, the nearer it is drawn. A "Translation" child
// lifts the picture above the ground point without changing the depth.
class DepthSorting {
public:
    // Sets the local z to the world height minus the translation's local height.
    static void UpdateDepth(engine::SceneObject& object, const engine::SceneObject* translation);
};

}  // namespace game
