/*
 * Keeps component types by name and by C++ type, and copies the components of one object tree onto
 * another through them. CopyComponents runs CopyTree, which walks source and copy in step, creates
 * the twins and records each pair in the remap; only then are the twins' references redirected.
 * The child objects of the copy must already exist in the same shape, since only components are
 * created here.
 */
#include "engine/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {

// __cxa_demangle returns a malloc'd buffer, so the text is copied into a string before free
// releases it. On failure the pointer is null, which free accepts, and the mangled name is
// returned.
std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return result;
}

}  // namespace

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (byName_.contains(type->Name())) {
        throw std::logic_error(
            fmt::format("component type name \"{0}\" is registered twice", type->Name()));
    }
    if (byType_.contains(type->Type())) {
        throw std::logic_error(fmt::format("{0} is registered twice, the second time as \"{1}\"",
                                           Demangle(type->Type()), type->Name()));
    }
    // Both checks come before the first insertion, so a refused type leaves the registry
    // unchanged. The maps keep plain pointers, which stay valid as types_ grows because only the
    // unique_ptrs move.
    ComponentType& added = *type;
    byName_.emplace(added.Name(), &added);
    byType_.emplace(added.Type(), &added);
    types_.push_back(std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it != byName_.end() ? it->second : nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it != byType_.end() ? it->second : nullptr;
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    const ComponentType* registered = Find(type);
    return registered != nullptr ? registered->Name() : Demangle(type);
}

bool ComponentRegistry::CopyComponents(const SceneObject& source, SceneObject& copy,
                                       std::string& error) {
    // Two passes: every copy must exist before references can be pointed at it.
    ObjectRemap remap;
    std::vector<CopiedComponent> copied;
    // A failure undoes nothing: components added to the copy before it stay there, with their
    // references not yet remapped.
    if (!CopyTree(source, copy, remap, copied, error)) {
        return false;
    }
    for (const CopiedComponent& c : copied) {
        c.type->RemapReferences(*c.component, remap);
    }
    return true;
}

bool ComponentRegistry::CopyTree(const SceneObject& source, SceneObject& copy, ObjectRemap& remap,
                                 std::vector<CopiedComponent>& copied, std::string& error) const {
    remap[&source] = &copy;
    for (size_t i = 0; i < source.ComponentCount(); ++i) {
        const Component& original = *source.ComponentAt(i);
        // A component about to go gets no twin and no remap entry, so references to it are not
        // redirected.
        if (original.IsDestroyRequested()) {
            continue;
        }
        const ComponentType* type = Find(typeid(original));
        if (type == nullptr) {
            error = fmt::format("component type {0} is not registered", Demangle(typeid(original)));
            return false;
        }
        Component* twin = type->Create(copy);
        type->CopyFields(original, *twin);
        twin->SetEnabled(original.IsEnabled());
        remap[&original] = twin;
        copied.push_back({type, twin});
    }
    if (source.ChildCount() != copy.ChildCount()) {
        error = "the copy does not have the shape of its source";
        return false;
    }
    for (size_t i = 0; i < source.ChildCount(); ++i) {
        if (!CopyTree(*source.Child(i), *copy.Child(i), remap, copied, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
