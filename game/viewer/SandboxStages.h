#pragma once

#include <string>
#include <string_view>

namespace engine {
class TemplateLibrary;
class World;
}  // namespace engine

namespace game {

// The developer stages --sandbox opens, by name.
class SandboxStages {
public:
    // Whether `name` names a stage; otherwise a one-line reason listing the stages.
    static bool Check(std::string_view name, std::string& error);
    // Builds the named stage; false, with a one-line reason, when it cannot be built.
    static bool Build(std::string_view name, engine::World& world,
                      engine::TemplateLibrary& templates, std::string& error);
};

}  // namespace game
