#pragma once

#include <functional>

#include "engine/anim/SkeletonSystem.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

class PhysicsLayers;
class World;

// What a world loads its scenes and templates with: the asset files, the skeleton files below
// them, the component registry with the engine's types and the game's, the template library
// (layer names are the physics layers') and the scene loader. It installs itself into the
// world as its scene source and component copier, and takes itself out again when destroyed.
// Create it after the world and its physics and destroy it before them.
class WorldData {
public:
    // Registers the game's component types; runs after the engine's are in.
    using TypeRegistration = std::function<void(ComponentRegistry&)>;

    WorldData(World& world, const PhysicsLayers& layers, AssetFiles files = AssetFiles(),
              const TypeRegistration& gameTypes = {});
    ~WorldData();
    WorldData(const WorldData&) = delete;
    WorldData& operator=(const WorldData&) = delete;

    AssetFiles& Files() { return files_; }
    ComponentRegistry& Registry() { return registry_; }
    TemplateLibrary& Templates() { return templates_; }
    SceneLoader& Scenes() { return scenes_; }

private:
    World& world_;
    AssetFiles files_;
    SkeletonSystem skeletons_;
    ComponentRegistry registry_;
    TemplateLibrary templates_;
    SceneLoader scenes_;
};

}  // namespace engine
