#pragma once

#include <memory>
#include <string>

namespace engine {

// An asset field that data names and code may fill directly: a clip, a skeleton. Data holds
// only the name (read and written as a string or null, FieldCodec.h); whoever serves that kind
// of asset looks it up when the component comes to life. Copies of a component share the
// asset itself, so one handed over by code (and never registered under its name) survives
// instantiation too.
template <class A>
struct NamedAsset {
    std::string name;
    std::shared_ptr<const A> asset;

    // Named by data and not looked up yet.
    bool Unresolved() const { return asset == nullptr && !name.empty(); }
};

}  // namespace engine
