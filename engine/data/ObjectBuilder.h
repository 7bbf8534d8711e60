#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/PendingReference.h"

namespace engine {

class Component;
class ComponentRegistry;
class ComponentType;
class FieldBinding;
class Scene;
class SceneObject;
class TemplateLibrary;
class World;

// Builds scene objects from the object entries of one load (a scene or a template file) into a
// scene that does not run. References wait until every object exists; ResolveReferences then
// points them at their targets and Check runs the component types' checks. Problems go to the
// error list; the caller throws the scene away when there are any.
class ObjectBuilder {
public:
    ObjectBuilder(TemplateLibrary& templates, LoadErrors& errors);

    // An object entry of a scene file, as a new root of `scene`.
    SceneObject* BuildSceneRoot(const nlohmann::json& entry, const JsonSite& site, Scene& scene);
    // The root entry of a template file, as a new root of `scene`.
    SceneObject* BuildTemplateRoot(std::string_view file, const nlohmann::json& entry,
                                   Scene& scene);
    void ResolveReferences();
    void Check();

    // Object nesting, parent templates included, stops here with an error.
    static constexpr int kMaxDepth = 64;

private:
    // The entry being built: its site, what "/" means in its file, and its nesting depth.
    struct EntryContext {
        JsonSite site;
        SceneObject* fileRoot = nullptr;
        int depth = 0;
    };
    // Where a new object goes: under `parent`, or else as a root of `scene`.
    struct Placement {
        Scene* scene = nullptr;
        SceneObject* parent = nullptr;
    };
    struct BuiltComponent {
        const ComponentType* type;
        JsonSite site;
    };

    SceneObject* BuildObject(const nlohmann::json& entry, const EntryContext& context,
                             bool startsFile, Placement where, SceneObject* existing);
    SceneObject* CreateObject(const nlohmann::json& entry, const EntryContext& context,
                              Placement where);
    SceneObject* BuildFromTemplate(const nlohmann::json& name, const EntryContext& context,
                                   Placement where);
    SceneObject* ExpandFile(std::string_view file, const nlohmann::json& entry, Placement where,
                            int depth);
    void ApplyEntry(const nlohmann::json& entry, const EntryContext& context, SceneObject& object);
    void ApplyPlacement(const nlohmann::json& entry, const JsonSite& site, SceneObject& object);
    void ApplyLayer(const nlohmann::json& value, const JsonSite& site, SceneObject& object);
    void ApplyComponents(const nlohmann::json& list, const EntryContext& context,
                         SceneObject& object);
    void ApplyComponent(const nlohmann::json& entry, const EntryContext& context,
                        SceneObject& object, const std::vector<Component*>& base,
                        std::unordered_map<const ComponentType*, size_t>& seen);
    void ApplyFields(const nlohmann::json& entry, const EntryContext& context,
                     const ComponentType& type, Component& component);
    void ApplyChildren(const nlohmann::json& list, const EntryContext& context,
                       SceneObject& object);
    SceneObject* MatchBaseChild(const nlohmann::json& entry, const std::vector<SceneObject*>& base,
                                std::unordered_map<std::string, size_t>& seen) const;
    bool ReadName(const nlohmann::json& value, const JsonSite& site, std::string& name);
    void ReportUnknownKeys(const nlohmann::json& entry, const JsonSite& site);
    void ForgetPending(const Component& component, const FieldBinding* field);

    void Resolve(const PendingReference& ref);
    SceneObject* FindByPath(const PendingReference& ref) const;
    SceneObject* LoadTemplate(const PendingReference& ref);

    TemplateLibrary& templates_;
    World& world_;
    const ComponentRegistry& registry_;
    LoadErrors& errors_;
    Scene* scene_ = nullptr;          // the scene built into, for absolute paths in scenes
    std::vector<std::string> chain_;  // template files being expanded, outermost first
    std::vector<PendingReference> pending_;
    std::unordered_map<Component*, BuiltComponent> built_;
    std::vector<Component*> builtOrder_;
};

}  // namespace engine
