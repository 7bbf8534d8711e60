#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/AssetFiles.h"
#include "engine/data/LoadErrors.h"
#include "engine/object/Ref.h"

namespace engine {

class ComponentRegistry;
class Scene;
class SceneObject;
class World;

// Templates by file ("zombie_small.json" under templates/): loaded on first use, kept as
// prototype trees in the world's inert scene, and instantiated as live copies. A template and
// every template it needs load together or not at all, so a failed load leaves nothing behind
// and templates may refer to each other in a circle.
class TemplateLibrary {
public:
    TemplateLibrary(World& world, const ComponentRegistry& registry, AssetFiles& files);
    // Removes the prototypes from the inert scene.
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    World& OwnerWorld() const { return world_; }
    const ComponentRegistry& Registry() const { return registry_; }
    AssetFiles& Files() const { return files_; }

    // Layer names in object entries ("layer": "Actor") go through this lookup.
    using LayerLookup = std::function<std::optional<int>(std::string_view name)>;
    void SetLayerLookup(LayerLookup lookup) { layers_ = std::move(lookup); }
    std::optional<int> FindLayer(std::string_view name) const;

    // The prototype root of a template, loaded on first use. Null when it or a template it
    // needs cannot be loaded; LastErrors() then says why.
    SceneObject* Load(std::string_view file);
    // A live copy of a template under parent, or a root of the active scene. Null, with the
    // problems in the engine log, when it cannot be loaded or copied.
    SceneObject* Instantiate(std::string_view file, SceneObject* parent = nullptr,
                             bool keepWorld = false);
    // The file of a prototype root, or empty for any other object.
    std::string FileOf(const SceneObject& object) const;
    const LoadErrors& LastErrors() const { return lastErrors_; }

    // --- For loaders, which report problems into their own error lists.
    struct Acquired {
        SceneObject* root = nullptr;
        std::string readError;  // set when the file itself could not be read
    };
    Acquired Acquire(std::string_view file, LoadErrors& errors);
    // The parsed template file, cached; null with `readError` set or a parse error reported.
    const nlohmann::json* Document(std::string_view file, LoadErrors& errors,
                                   std::string& readError);
    static std::string PathOf(std::string_view file) { return "templates/" + std::string(file); }

    // Templates that load templates that load templates... stop here with an error.
    static constexpr int kMaxLoadDepth = 32;

private:
    // A template built during the current load, not yet in the cache.
    struct Pending {
        std::string file;
        std::unique_ptr<Scene> scene;
        SceneObject* root = nullptr;
        bool failed = false;
    };

    SceneObject* Cached(std::string_view file);
    const Pending* FindPending(std::string_view file) const;
    Pending& BuildPending(std::string_view file, const nlohmann::json& doc, LoadErrors& errors);
    void FinishBatch(bool keep);

    World& world_;
    const ComponentRegistry& registry_;
    AssetFiles& files_;
    LayerLookup layers_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> documents_;
    std::map<std::string, Ref<SceneObject>, std::less<>> cache_;
    std::vector<std::unique_ptr<Pending>> batch_;
    int depth_ = 0;
    size_t batchErrorsBefore_ = 0;
    LoadErrors lastErrors_;
};

}  // namespace engine
