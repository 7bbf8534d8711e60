#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace test_support {

// A component type, a few of its fields away from their defaults, and what a live copy of
// the template must show for them.
struct TypeCase {
    const char* type;
    const char* fields;
    std::function<void(const engine::SceneObject&)> expect;
};

inline void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.type;
}

// The template "probe.json": one object named "Probe" with `objectKeys` (e.g. a layer) and
// one component of `type` with `fields`.
inline std::string ProbeTemplate(const std::string& type, const std::string& fields,
                                 const std::string& objectKeys = "") {
    return R"({"name": "Probe", )" + objectKeys + R"("components": [{"type": ")" + type + "\"" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

// The fields reach a copy of the prototype, and a copy of that copy.
inline void ExpectFieldsInCopies(engine::World& world, const engine::SceneObject& prototype,
                                 const TypeCase& c) {
    engine::SceneObject* copy = world.Instantiate(prototype);
    ASSERT_NE(copy, nullptr);
    c.expect(*copy);
    engine::SceneObject* copyOfCopy = world.Instantiate(*copy);
    ASSERT_NE(copyOfCopy, nullptr);
    c.expect(*copyOfCopy);
}

}  // namespace test_support
