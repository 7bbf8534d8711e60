#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/FieldBinding.h"

namespace engine {

class Component;
class SceneObject;

// A component type known to the data layer: its name in data files, how to add one to an
// object, its serialized fields and the checks run on it once a load is complete.
class ComponentType {
public:
    using Factory = Component* (*)(SceneObject& owner);
    // Returns an empty string when the component is fine, else the reason.
    using Check = std::function<std::string(const Component&)>;

    ComponentType(std::string name, const std::type_info& type, Factory factory)
        : name_(std::move(name)), type_(&type), factory_(factory) {}

    const std::string& Name() const { return name_; }
    const std::type_info& Type() const { return *type_; }
    Component* Create(SceneObject& owner) const { return factory_(owner); }

    size_t FieldCount() const { return fields_.size(); }
    const FieldBinding& FieldAt(size_t index) const { return *fields_[index]; }
    const FieldBinding* FindField(std::string_view name) const;

    // Keys of a component entry that are not fields.
    static constexpr std::string_view kTypeKey = "type";
    static constexpr std::string_view kEnabledKey = "enabled";

    // Registration; a bad field name is a programming error and throws std::logic_error.
    void AddField(std::unique_ptr<FieldBinding> field);
    // A check with a field name reports its problem at that field, else at the component.
    void AddCheck(Check check, std::string field = {}) {
        checks_.push_back({std::move(field), std::move(check)});
    }

    void CopyFields(const Component& source, Component& target) const;
    void RemapReferences(Component& target, const ObjectRemap& remap) const;
    // {"type": name, "enabled": false when disabled, then every field}
    nlohmann::json Write(const Component& component, const FieldWriter& writer) const;
    // The first problem the checks find, or an empty string; `field` names the field it
    // concerns (empty: the whole component).
    std::string RunChecks(const Component& component, std::string& field) const;

private:
    std::string name_;
    const std::type_info* type_;
    Factory factory_;
    std::vector<std::unique_ptr<FieldBinding>> fields_;
    struct FieldCheck {
        std::string field;
        Check check;
    };
    std::vector<FieldCheck> checks_;
};

}  // namespace engine
