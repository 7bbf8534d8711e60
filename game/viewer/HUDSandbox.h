#pragma once

#include <string>

namespace engine {
class SceneObject;
class TemplateLibrary;
class World;
}  // namespace engine

namespace game {

// The battle HUD over the defenders' stage (`--sandbox hud`): the hero behind the wall with
// the practice dummies, the whole battle screen over them — hit points, bullets, weapon
// gallery, buffs, clock, the ability row with cooldowns and charges, the stick — and every
// way of playing wired as in a battle: touch, mouse, keyboard and controller through the
// player manager. The hero's skills and items are stand-ins that only run their cooldowns.
class HUDSandbox {
public:
    static constexpr const char* kName = "hud";
    static constexpr const char* kHudTemplate = "ui/battle_hud.json";

    // Builds the stage; false, with a one-line reason, when a template does not load.
    static bool Build(engine::World& world, engine::TemplateLibrary& templates, std::string& error);

private:
    static void GiveAbilities(engine::World& world, engine::SceneObject& hero);
};

}  // namespace game
