#pragma once

#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Pivots and the scene-wide container of dynamically created objects.
class ObjectUtils {
public:
    static constexpr engine::Vec2 CENTER_PIVOT{0.5f, 0.5f};
    static constexpr engine::Vec2 BOTTOM_LEFT_PIVOT{0.0f, 0.0f};
    static constexpr std::string_view DYNAMIC_OBJECTS_ROOT = "DynamicObjects";

    // The node at a ";"-separated path below the root "DynamicObjects", creating the root
    // (kept across scene loads) and any missing node on the way. Empty pieces are skipped;
    // an empty path gives the root itself.
    static engine::SceneObject* getDynamicObjectAsTransform(std::string_view path);

private:
    static engine::SceneObject* DynamicObjectsRoot();
};

}  // namespace game
