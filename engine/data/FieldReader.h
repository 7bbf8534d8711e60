#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/PendingReference.h"

namespace engine {

// Where the references of a component field come from and where they wait to be resolved.
struct ReferenceOrigin {
    std::vector<PendingReference>* pending = nullptr;
    SceneObject* from = nullptr;
    SceneObject* fileRoot = nullptr;
    Component* owner = nullptr;
    const FieldBinding* field = nullptr;
};

// What a field value is read with: its site for messages, the error list, and, for component
// fields, the origin that collects references until the whole load exists.
class FieldReader {
public:
    FieldReader(JsonSite site, LoadErrors& errors, const ReferenceOrigin* origin = nullptr)
        : site_(std::move(site)), errors_(&errors), origin_(origin) {}

    const JsonSite& Site() const { return site_; }
    FieldReader At(std::string_view key) const { return {site_.At(key), *errors_, origin_}; }
    FieldReader At(size_t index) const { return {site_.At(index), *errors_, origin_}; }

    // Records a problem here. Both return false, so readers can end with `return r.Fail(..)`.
    bool Fail(std::string_view reason) const;
    // "expected <what>, got <the value>"
    bool Expected(std::string_view what, const nlohmann::json& got) const;

    // Reads an object path ("Body/Arm", "/World/Map") or {"template": "file.json"} and records
    // it for resolution; null leaves the field empty.
    bool ReadReference(const nlohmann::json& value, ReferenceBinder bind) const;

private:
    bool Defer(std::string target, bool isTemplate, ReferenceBinder bind) const;
    bool ReadTemplateReference(const nlohmann::json& value, ReferenceBinder bind) const;

    JsonSite site_;
    LoadErrors* errors_;
    const ReferenceOrigin* origin_;
};

}  // namespace engine
