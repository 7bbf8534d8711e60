/*
 * Loads a single component from template text held in memory, so that tests can inspect what it
 * yields. LoadComponent stores and loads the text; Only fetches the component from an object.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/EngineComponentTypes.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/ComponentTypeCase.h"

namespace test_support {

// A world with every engine and game component type registered, loading one-component probe
// templates from memory.
class ComponentTypeFixture : public ::testing::Test {
protected:
    ComponentTypeFixture() {
        engine::RegisterEngineComponentTypes(registry);
        game::RegisterGameComponentTypes(registry);
        world.SetComponentCopier(&registry);
    }
    engine::SceneObject* LoadComponent(const std::string& type, const std::string& fields) {
        // Stored with its folder but loaded without it: Load takes names relative to templates/.
        files.AddInline("templates/probe.json", ProbeTemplate(type, fields));
        return templates.Load("probe.json");
    }

    engine::World world;
    engine::ComponentRegistry registry;
    engine::AssetFiles files{"/nonexistent-asset-root"};
    // Built from the three members above, so it must stay declared after them.
    engine::TemplateLibrary templates{world, registry, files};
};

// The object's one component of exactly type T.
template <class T>
const T& Only(const engine::SceneObject& object) {
    const T* found = object.FindExactComponent<T>();
    // ASSERT macros need a void function, so a missing component throws, which GoogleTest reports
    // as a failure.
    if (found == nullptr) {
        throw std::runtime_error("the copy has no component of the exact type");
    }
    return *found;
}

}  // namespace test_support
