/*
 * Resolves a path of node names one FindChild at a time and creates the nodes that are absent. The
 * root is looked up by name in the current world on each call, so no pointer is kept between
 * calls.
 */
#include "game/core/ObjectUtils.h"

#include <string>

#include "engine/scene/World.h"

namespace game {

engine::SceneObject* ObjectUtils::getDynamicObjectAsTransform(std::string_view path) {
    engine::SceneObject* current = DynamicObjectsRoot();
    engine::World* world = current->OwnerWorld();
    while (!path.empty()) {
        const size_t separator = path.find(';');
        const std::string_view piece = path.substr(0, separator);
        // The last piece has no separator behind it, so the rest becomes empty and ends the loop:
        // "a;;b" yields "a", "" and "b".
        path =
            separator == std::string_view::npos ? std::string_view{} : path.substr(separator + 1);
        if (piece.empty()) {
            continue;
        }
        engine::SceneObject* child = current->FindChild(piece);
        current = child != nullptr ? child : world->CreateObject(std::string(piece), current);
    }
    return current;
}

engine::SceneObject* ObjectUtils::DynamicObjectsRoot() {
    engine::World* world = engine::World::Current();
    if (engine::SceneObject* root = world->FindByName(DYNAMIC_OBJECTS_ROOT)) {
        return root;
    }
    engine::SceneObject* root = world->CreateObject(std::string(DYNAMIC_OBJECTS_ROOT));
    world->KeepAcrossLoads(root);
    return root;
}

}  // namespace game
