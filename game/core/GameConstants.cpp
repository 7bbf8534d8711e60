#include "game/core/GameConstants.h"

#include "engine/physics/PhysicsLayers.h"

namespace game {

namespace {

// The layers are looked up by name in the engine's standard layer table, which every scene
// starts from.
engine::ColliderFilter TriggerFilterOn(std::initializer_list<std::string_view> layers) {
    engine::ColliderFilter filter;
    filter.useTriggers = true;
    filter.useLayerMask = true;
    filter.layerMask = engine::PhysicsLayers().MaskOf(layers);
    return filter;
}

}  // namespace

const engine::ColliderFilter GameConstants::FILTER2D_ACTOR = TriggerFilterOn({"Actor"});
const engine::ColliderFilter GameConstants::FILTER2D_PATHABLE =
    TriggerFilterOn({"Actor", "Platform", "Obstacle"});

}  // namespace game
