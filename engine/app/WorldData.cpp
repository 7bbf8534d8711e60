/*
 * Assembles what a world needs to load scenes and templates. The constructor gathers the component
 * types, builds the template library on them and the scene loader on that library, then hands the
 * loader and the registry to the world as raw pointers. The destructor withdraws both pointers.
 */
#include "engine/app/WorldData.h"

#include "engine/app/EngineComponentTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

ComponentRegistry& WithTypes(ComponentRegistry& registry,
                             const WorldData::TypeRegistration& gameTypes) {
    // Engine types go in first, so a game's callback runs on a registry that already holds them;
    // an empty callback is skipped.
    RegisterEngineComponentTypes(registry);
    if (gameTypes) {
        gameTypes(registry);
    }
    return registry;
}

}  // namespace

// The registry is filled before the template library takes it: nothing may load with half
// of the types known.
WorldData::WorldData(World& world, const PhysicsLayers& layers, AssetFiles files,
                     const TypeRegistration& gameTypes)
    : world_(world),
      files_(std::move(files)),
      skeletons_(world, files_.Root() / "skeletons", AssetFiles::Label("skeletons")),
      templates_(world, WithTypes(registry_, gameTypes), files_),
      scenes_(templates_) {
    // The lookup holds the layers by reference, so they must outlive the template library. Number
    // 0 is a valid layer; a negative one becomes nullopt.
    templates_.SetLayerLookup([&layers](std::string_view name) -> std::optional<int> {
        const int number = layers.NumberOf(name);
        return number >= 0 ? std::optional<int>(number) : std::nullopt;
    });
    world_.SetSceneSource(&scenes_);
    world_.SetComponentCopier(&registry_);
}

WorldData::~WorldData() {
    // Cleared before the members die, or the world would keep pointers to destroyed objects.
    world_.SetSceneSource(nullptr);
    world_.SetComponentCopier(nullptr);
}

}  // namespace engine
