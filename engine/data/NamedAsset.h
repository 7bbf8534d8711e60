#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {

// An asset field that data names and code may fill directly: a clip, a skeleton. Data holds
// only the name; whoever serves that kind of asset looks it up when the component comes to
// life. Copies of a component share the asset itself, so one handed over by code (and never
// registered under its name) survives instantiation too.
template <class A>
struct NamedAsset {
    std::string name;
    std::shared_ptr<const A> asset;

    // Named by data and not looked up yet.
    bool Unresolved() const { return asset == nullptr && !name.empty(); }
};

// The name, or null for none.
template <class A>
bool ReadFieldValue(const nlohmann::json& v, NamedAsset<A>& out, const FieldReader& r) {
    if (!v.is_null() && !v.is_string()) {
        return r.Expected("a name or null", v);
    }
    out.name = v.is_string() ? v.get<std::string>() : std::string();
    out.asset.reset();
    return true;
}

template <class A>
nlohmann::json WriteFieldValue(const NamedAsset<A>& v, const FieldWriter&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

}  // namespace engine
