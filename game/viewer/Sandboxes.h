#pragma once

#include <string>
#include <string_view>

namespace engine {
class TemplateLibrary;
class World;
}  // namespace engine

namespace game {

// The developer stages opened with --sandbox NAME: "ui" (every interface picture),
// "defenders" (the hero, the wall and practice dummies) and "hud" (the battle screen over
// the defenders).
class Sandboxes {
public:
    // Whether `name` names a stage; otherwise a one-line reason listing them.
    static bool Check(std::string_view name, std::string& error);
    // Builds the named stage; false, with a one-line reason, when it cannot be built.
    static bool Build(std::string_view name, engine::World& world,
                      engine::TemplateLibrary& templates, std::string& error);
};

}  // namespace game
