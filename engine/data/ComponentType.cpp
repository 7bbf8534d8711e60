/*
 * Holds the field bindings and checks of one component type, and does copying, remapping and
 * writing by going through the bindings in the order they were added. AddField fills the list
 * during registration; the other methods only read it and leave the work on the concrete member
 * type to each binding.
 */
#include "engine/data/ComponentType.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/Component.h"

namespace engine {

const FieldBinding* ComponentType::FindField(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field->Name() == name) {
            return field.get();
        }
    }
    return nullptr;
}

void ComponentType::AddField(std::unique_ptr<FieldBinding> field) {
    const std::string& name = field->Name();
    // Write puts the fields in the same JSON object as these two keys, so a field called "type"
    // would overwrite the component's type name.
    if (name.empty() || name == kTypeKey || name == kEnabledKey) {
        throw std::logic_error(
            fmt::format("{0}: \"{1}\" cannot be the name of a serialized field", name_, name));
    }
    if (FindField(name) != nullptr) {
        throw std::logic_error(fmt::format("{0}: field \"{1}\" is declared twice", name_, name));
    }
    fields_.push_back(std::move(field));
}

void ComponentType::CopyFields(const Component& source, Component& target) const {
    for (const auto& field : fields_) {
        field->Copy(source, target);
    }
}

void ComponentType::RemapReferences(Component& target, const ObjectRemap& remap) const {
    for (const auto& field : fields_) {
        if (field->HoldsReferences()) {
            field->Remap(target, remap);
        }
    }
}

nlohmann::json ComponentType::Write(const Component& component, const FieldWriter& writer) const {
    nlohmann::json entry = nlohmann::json::object();
    entry[std::string(kTypeKey)] = name_;
    if (!component.IsEnabled()) {
        entry[std::string(kEnabledKey)] = false;
    }
    for (const auto& field : fields_) {
        entry[field->Name()] = field->Write(component, writer);
    }
    return entry;
}

std::string ComponentType::RunChecks(const Component& component, std::string& field) const {
    for (const auto& [name, check] : checks_) {
        // The first failing check ends the run, so a problem found by a later check stays
        // unreported until this one passes.
        if (std::string reason = check(component); !reason.empty()) {
            field = name;
            return reason;
        }
    }
    field.clear();
    return {};
}

}  // namespace engine
