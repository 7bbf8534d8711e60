/*
 * Builds scene objects and components from JSON entries and expands templates on the way.
 * BuildObject creates an object or takes over an existing one, then ApplyEntry lays the entry's
 * values over it and descends into components and children. An entry that places a template gets
 * the template's whole tree first and its own keys on top. References collect in pending_ and
 * components in builtOrder_ and built_, so ResolveReferences has to follow the building, and Check
 * has to come last to see bound references. Problems go to errors_, and work goes on with the next
 * value where it can.
 */
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 9> kObjectKeys = {
    "template", "name", "active", "layer", "position", "euler", "scale", "components", "children"};

constexpr int kLayerCount = 32;

// Reads `entry[key]` into out when present; false only when present and wrong.
template <class V>
bool ReadOptional(const json& entry, std::string_view key, const JsonSite& site, LoadErrors& errors,
                  V& out) {
    // An absent key counts as success and leaves out untouched. Callers therefore put the current
    // value into out first, and the setter then writes the same value back.
    const auto it = entry.find(key);
    return it == entry.end() || ReadFieldValue(*it, out, FieldReader(site.At(key), errors));
}

// A path walked from `start`; ".." climbs, but never above `top` (the file's root).
SceneObject* WalkPath(SceneObject* start, std::string_view path, const SceneObject* top) {
    // From Body/Arm, "../Leg" climbs to Body and goes down to its child Leg. An empty path yields
    // the start itself, which is how "/" comes to mean the file's root.
    SceneObject* node = start;
    while (node != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // The path has already moved past this piece, so skipping it cannot stall the loop: "a//b"
        // is walked like "a/b".
        if (piece.empty() || piece == ".") {
            continue;
        }
        if (piece == "..") {
            // When top is null, as for entries written in a scene file, the climb ends where
            // Parent() returns null.
            node = node == top ? nullptr : node->Parent();
        } else {
            node = node->FindChild(piece);
        }
    }
    return node;
}

std::string TemplateReadProblem(std::string_view file, std::string_view readError) {
    if (readError == AssetFiles::kNotFound) {
        return fmt::format("missing template \"{0}\"", file);
    }
    return fmt::format("template \"{0}\": {1}", file, readError);
}

}  // namespace

ObjectBuilder::ObjectBuilder(TemplateLibrary& templates, LoadErrors& errors)
    : templates_(templates),
      world_(templates.OwnerWorld()),
      registry_(templates.Registry()),
      errors_(errors) {}

// --- Objects ----------------------------------------------------------------------------------

SceneObject* ObjectBuilder::BuildSceneRoot(const json& entry, const JsonSite& site, Scene& scene) {
    // Passing false for startsFile keeps fileRoot null, so FindByPath looks up paths starting with
    // "/" in the whole scene and not below this object.
    scene_ = &scene;
    return BuildObject(entry, EntryContext{site, nullptr, 0}, false, Placement{&scene, nullptr},
                       nullptr);
}

SceneObject* ObjectBuilder::BuildTemplateRoot(std::string_view file, const json& entry,
                                              Scene& scene) {
    scene_ = &scene;
    return ExpandFile(file, entry, Placement{&scene, nullptr}, 0);
}

SceneObject* ObjectBuilder::ExpandFile(std::string_view file, const json& entry, Placement where,
                                       int depth) {
    // The chain lists the files being expanded at this moment. Without the pop after BuildObject,
    // a second use of the same template elsewhere in the tree would be taken for a cycle.
    chain_.emplace_back(file);
    const JsonSite site(AssetFiles::Label(TemplateLibrary::PathOf(file)));
    SceneObject* object =
        BuildObject(entry, EntryContext{site, nullptr, depth}, true, where, nullptr);
    chain_.pop_back();
    return object;
}

SceneObject* ObjectBuilder::BuildObject(const json& entry, const EntryContext& context,
                                        bool startsFile, Placement where, SceneObject* existing) {
    if (!entry.is_object()) {
        FieldReader(context.site, errors_).Expected("an object", entry);
        return nullptr;
    }
    // ApplyChildren and BuildFromTemplate both pass depth + 1, so nested children and nested
    // templates count toward the same limit, which bounds the recursion.
    if (context.depth > kMaxDepth) {
        errors_.Add(context.site,
                    fmt::format("objects are nested more than {0} levels deep", kMaxDepth));
        return nullptr;
    }
    // Done before the object is created, so misspelled keys are reported even when creation fails.
    ReportUnknownKeys(entry, context.site);
    SceneObject* object = existing != nullptr ? existing : CreateObject(entry, context, where);
    if (object == nullptr) {
        return nullptr;
    }
    // Components and children receive this copy. Their paths are thus read against the file the
    // entry is written in, even where the entry changes an object that came from another template.
    EntryContext own = context;
    if (startsFile) {
        own.fileRoot = object;  // "/" in this file's paths is this object
    }
    ApplyEntry(entry, own, *object);
    return object;
}

SceneObject* ObjectBuilder::CreateObject(const json& entry, const EntryContext& context,
                                         Placement where) {
    // The template's root brings a name of its own, so "name" is required only when there is no
    // "template".
    if (const auto base = entry.find("template"); base != entry.end()) {
        return BuildFromTemplate(*base, context, where);
    }
    const auto nameValue = entry.find("name");
    std::string name;
    if (nameValue == entry.end()) {
        errors_.Add(context.site, "missing \"name\"");
        return nullptr;
    }
    if (!ReadName(*nameValue, context.site.At("name"), name)) {
        return nullptr;
    }
    return where.parent != nullptr ? world_.CreateObject(std::move(name), where.parent)
                                   : world_.CreateRootIn(*where.scene, std::move(name));
}

SceneObject* ObjectBuilder::BuildFromTemplate(const json& name, const EntryContext& context,
                                              Placement where) {
    const JsonSite site = context.site.At("template");
    if (!name.is_string()) {
        FieldReader(site, errors_).Expected("a template file name", name);
        return nullptr;
    }
    const std::string& file = name.get_ref<const std::string&>();
    // While a.json expands b.json the chain holds both. If b.json then places a.json, the message
    // reads "a.json -> b.json -> a.json" and the expansion stops here.
    if (std::find(chain_.begin(), chain_.end(), file) != chain_.end()) {
        std::string cycle;
        for (const std::string& link : chain_) {
            cycle += link + " -> ";
        }
        errors_.Add(site, fmt::format("template cycle: {0}{1}", cycle, file));
        return nullptr;
    }
    std::string readError;
    const json* doc = templates_.Document(file, errors_, readError);
    if (doc == nullptr) {
        // Document is given errors_ as well, so a null result with an empty readError adds no
        // message at this site.
        if (!readError.empty()) {
            errors_.Add(site, TemplateReadProblem(file, readError));
        }
        return nullptr;
    }
    return ExpandFile(file, *doc, where, context.depth + 1);
}

void ObjectBuilder::ApplyEntry(const json& entry, const EntryContext& context,
                               SceneObject& object) {
    std::string name;
    // For a placed template this replaces the name of the template's root. For a plain object it
    // sets the name CreateObject has already read and accepted.
    if (const auto it = entry.find("name"); it != entry.end()) {
        if (ReadName(*it, context.site.At("name"), name)) {
            object.SetName(std::move(name));
        }
    }
    bool active = object.IsActiveSelf();
    if (ReadOptional(entry, "active", context.site, errors_, active)) {
        object.SetActive(active);
    }
    if (const auto it = entry.find("layer"); it != entry.end()) {
        ApplyLayer(*it, context.site.At("layer"), object);
    }
    ApplyPlacement(entry, context.site, object);
    if (const auto it = entry.find("components"); it != entry.end()) {
        ApplyComponents(
            *it, EntryContext{context.site.At("components"), context.fileRoot, context.depth},
            object);
    }
    if (const auto it = entry.find("children"); it != entry.end()) {
        ApplyChildren(*it,
                      EntryContext{context.site.At("children"), context.fileRoot, context.depth},
                      object);
    }
}

void ObjectBuilder::ApplyPlacement(const json& entry, const JsonSite& site, SceneObject& object) {
    // The three reads share one variable, which is refilled from the object before each of them.
    // An absent or faulty key therefore leaves that part of the placement as it was.
    Vec3 value = object.LocalPosition();
    if (ReadOptional(entry, "position", site, errors_, value)) {
        object.SetLocalPosition(value);
    }
    value = object.LocalEulerAngles();
    if (ReadOptional(entry, "euler", site, errors_, value)) {
        object.SetLocalEulerAngles(value);
    }
    value = object.LocalScale();
    if (ReadOptional(entry, "scale", site, errors_, value)) {
        object.SetLocalScale(value);
    }
}

void ObjectBuilder::ApplyLayer(const json& value, const JsonSite& site, SceneObject& object) {
    const FieldReader reader(site, errors_);
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        const std::optional<int> layer = templates_.FindLayer(name);
        if (!layer) {
            reader.Fail(fmt::format("unknown layer \"{0}\"", name));
            return;
        }
        object.SetLayer(*layer);
        return;
    }
    // IntegerFits must come first: it turns away strings, booleans, 3.5 and numbers beyond int,
    // and get<int64_t> would throw on a value that is no number. Of the rest, 0 and 31 pass and 32
    // does not.
    if (!IntegerFits<int>(value) || value.get<int64_t>() < 0 ||
        value.get<int64_t>() >= kLayerCount) {
        reader.Expected(fmt::format("a layer name or a number from 0 to {0}", kLayerCount - 1),
                        value);
        return;
    }
    object.SetLayer(value.get<int>());
}

bool ObjectBuilder::ReadName(const json& value, const JsonSite& site, std::string& name) {
    const FieldReader reader(site, errors_);
    if (!ReadFieldValue(value, name, reader)) {
        return false;
    }
    // Object paths are split at "/" and WalkPath skips empty pieces, so no path could reach an
    // object with such a name.
    if (name.empty() || name.find('/') != std::string::npos) {
        return reader.Fail("a name must not be empty or contain \"/\"");
    }
    return true;
}

void ObjectBuilder::ReportUnknownKeys(const json& entry, const JsonSite& site) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            errors_.Add(site.At(key), fmt::format("unknown key \"{0}\"", key));
        }
    }
}

// --- Components -------------------------------------------------------------------------------

void ObjectBuilder::ApplyComponents(const json& list, const EntryContext& context,
                                    SceneObject& object) {
    if (!list.is_array()) {
        FieldReader(context.site, errors_).Expected("an array", list);
        return;
    }
    // Entries match the components the object already has from its template, by type and
    // order of occurrence; the rest are added.
    std::vector<Component*> base;
    // The list is taken before any entry is applied, so a component added by one entry is not
    // matched by a later entry of the same type.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        base.push_back(object.ComponentAt(i));
    }
    std::unordered_map<const ComponentType*, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        ApplyComponent(list[i], EntryContext{context.site.At(i), context.fileRoot, context.depth},
                       object, base, seen);
    }
}

void ObjectBuilder::ApplyComponent(const json& entry, const EntryContext& context,
                                   SceneObject& object, const std::vector<Component*>& base,
                                   std::unordered_map<const ComponentType*, size_t>& seen) {
    if (!entry.is_object()) {
        FieldReader(context.site, errors_).Expected("an object", entry);
        return;
    }
    const auto typeName = entry.find(ComponentType::kTypeKey);
    if (typeName == entry.end()) {
        errors_.Add(context.site, "missing \"type\"");
        return;
    }
    const JsonSite typeSite = context.site.At(ComponentType::kTypeKey);
    if (!typeName->is_string()) {
        FieldReader(typeSite, errors_).Expected("a component type name", *typeName);
        return;
    }
    const ComponentType* type = registry_.Find(typeName->get_ref<const std::string&>());
    if (type == nullptr) {
        errors_.Add(typeSite, fmt::format("unknown component type \"{0}\"",
                                          typeName->get_ref<const std::string&>()));
        return;
    }
    // With a base of A, B, A, the second entry for A gets occurrence 1: the first A lowers it to 0
    // and the last one matches. The type test has to stand first, as the count may drop only for
    // components of that type. Types are compared exactly, so a derived component does not match
    // an entry for its base.
    size_t occurrence = seen[type]++;
    Component* component = nullptr;
    for (Component* candidate : base) {
        if (typeid(*candidate) == type->Type() && occurrence-- == 0) {
            component = candidate;
            break;
        }
    }
    // A component enters builtOrder_ once, when it is created. A later entry that changes it only
    // replaces its site in built_, so Check reports it at the last entry that touched it.
    if (component == nullptr) {
        component = type->Create(object);
        builtOrder_.push_back(component);
    }
    built_[component] = BuiltComponent{type, context.site};
    ApplyFields(entry, context, *type, *component);
}

void ObjectBuilder::ApplyFields(const json& entry, const EntryContext& context,
                                const ComponentType& type, Component& component) {
    for (const auto& [key, value] : entry.items()) {
        const JsonSite site = context.site.At(key);
        if (key == ComponentType::kTypeKey) {
            continue;
        }
        if (key == ComponentType::kEnabledKey) {
            bool enabled = component.IsEnabled();
            if (ReadFieldValue(value, enabled, FieldReader(site, errors_))) {
                component.SetEnabled(enabled);
            }
            continue;
        }
        const FieldBinding* field = type.FindField(key);
        if (field == nullptr) {
            errors_.Add(site, fmt::format("{0} has no field \"{1}\"", type.Name(), key));
            continue;
        }
        ForgetPending(component, field);  // a template's value is being replaced
        // The origin lives only for this one Read. That is enough, because Defer copies its
        // members into the PendingReference and keeps no pointer to it.
        const ReferenceOrigin origin{&pending_, component.Owner(), context.fileRoot, &component,
                                     field};
        field->Read(value, component, FieldReader(site, errors_, &origin));
    }
}

void ObjectBuilder::ForgetPending(const Component& component, const FieldBinding* field) {
    // A binder holds the address of the value it fills. Reading a list again clears its vector, so
    // a binder left over from the template could write to an element that is gone. A reference
    // that the outer entry sets to null would also be filled with the template's target after all.
    std::erase_if(pending_, [&](const PendingReference& ref) {
        return ref.owner == &component && ref.field == field;
    });
}

// --- Children ---------------------------------------------------------------------------------

void ObjectBuilder::ApplyChildren(const json& list, const EntryContext& context,
                                  SceneObject& object) {
    if (!list.is_array()) {
        FieldReader(context.site, errors_).Expected("an array", list);
        return;
    }
    // Entries match the children the object already has from its template, by name and order
    // of occurrence; the rest, and every entry placing a template, are added.
    std::vector<SceneObject*> base;
    // Like the component list, this is fixed before the loop. If the template has one child "Arm",
    // the first entry named "Arm" changes it and a second one adds a new child.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        base.push_back(object.Child(i));
    }
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const EntryContext child{context.site.At(i), context.fileRoot, context.depth + 1};
        SceneObject* match = MatchBaseChild(list[i], base, seen);
        // With a match the placement goes unused and the entry is laid over the existing child;
        // without one a new child is created under object.
        BuildObject(list[i], child, false, Placement{nullptr, &object}, match);
    }
}

SceneObject* ObjectBuilder::MatchBaseChild(const json& entry, const std::vector<SceneObject*>& base,
                                           std::unordered_map<std::string, size_t>& seen) const {
    // Null means the entry is to be created. Entries that are no objects or have a missing or
    // faulty name also take this way, since BuildObject and CreateObject report those problems.
    if (base.empty() || !entry.is_object() || entry.contains("template")) {
        return nullptr;
    }
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) {
        return nullptr;
    }
    // The count is kept per name across the whole list, so the second entry named "Arm" gets 1 and
    // takes the second "Arm" of the template.
    size_t occurrence = seen[name->get<std::string>()]++;
    for (SceneObject* candidate : base) {
        if (candidate->Name() == name->get_ref<const std::string&>() && occurrence-- == 0) {
            return candidate;
        }
    }
    return nullptr;
}

// --- References and checks --------------------------------------------------------------------

void ObjectBuilder::ResolveReferences() {
    // Resolving a template reference may load other templates; they use builders of their own.
    for (const PendingReference& ref : pending_) {
        Resolve(ref);
    }
    pending_.clear();
}

void ObjectBuilder::Resolve(const PendingReference& ref) {
    SceneObject* target = ref.isTemplate ? LoadTemplate(ref) : FindByPath(ref);
    if (target == nullptr) {
        return;
    }
    // The binder either fills the field and returns null, or returns the component type the target
    // lacks and leaves the field empty.
    if (const std::type_info* missing = ref.bind(*target)) {
        errors_.Add(ref.site,
                    fmt::format("\"{0}\" has no {1}", ref.target, registry_.NameOf(*missing)));
    }
}

SceneObject* ObjectBuilder::FindByPath(const PendingReference& ref) const {
    const std::string_view path = ref.target;
    SceneObject* target = nullptr;
    // Calling front() relies on ReadReference, which refuses an empty path before it can be
    // queued.
    if (path.front() != '/') {
        target = WalkPath(ref.from, path, ref.fileRoot);
    } else if (ref.fileRoot != nullptr) {
        // Inside a template "/Arm" means the child Arm of that template's root, wherever the
        // template is placed. The same root is passed as top, so ".." cannot leave the file's
        // tree.
        target = WalkPath(ref.fileRoot, path.substr(1), ref.fileRoot);
    } else if (scene_ != nullptr) {
        target = scene_->Find(path);
    }
    if (target == nullptr) {
        errors_.Add(ref.site, fmt::format("no object at \"{0}\"", ref.target));
    }
    return target;
}

SceneObject* ObjectBuilder::LoadTemplate(const PendingReference& ref) {
    TemplateLibrary::Acquired acquired = templates_.Acquire(ref.target, errors_);
    if (!acquired.readError.empty()) {
        errors_.Add(ref.site, TemplateReadProblem(ref.target, acquired.readError));
    }
    return acquired.root;
}

void ObjectBuilder::Check() {
    for (Component* component : builtOrder_) {
        // The lookup cannot fail, because ApplyComponent fills built_ for each component it adds
        // to builtOrder_. Running after the whole tree is built lets a check judge the final
        // values, with outer entries already applied over the template's.
        const BuiltComponent& built = built_.at(component);
        std::string field;
        if (std::string reason = built.type->RunChecks(*component, field); !reason.empty()) {
            // A check that names a field is reported at that key, any other at the component's
            // entry.
            errors_.Add(field.empty() ? built.site : built.site.At(field), reason);
        }
    }
}

}  // namespace engine
