/*
 * Checks a stage name and hands the work to the builder of that stage, passing on its result and
 * error.
 */
#include "game/viewer/Sandboxes.h"

#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/FightSandbox.h"
#include "game/viewer/HUDSandbox.h"
#include "game/viewer/UIShowcase.h"

namespace game {

bool Sandboxes::Check(std::string_view name, std::string& error) {
    if (name == UIShowcase::kName || name == DefendersSandbox::kName ||
        name == HUDSandbox::kName || name == FightSandbox::kName) {
        return true;
    }
    // The names are written out here, so a new stage has to be added to this text, to the test
    // above and to Build.
    error = "--sandbox: no sandbox \"" + std::string(name) +
            "\" (there are: defenders, fight, hud, ui)";
    return false;
}

bool Sandboxes::Build(std::string_view name, engine::World& world,
                      engine::TemplateLibrary& templates, std::string& error) {
    if (!Check(name, error)) {
        return false;
    }
    if (name == UIShowcase::kName) {
        UIShowcase::Build(world);
        return true;
    }
    if (name == HUDSandbox::kName) {
        return HUDSandbox::Build(world, templates, error);
    }
    if (name == FightSandbox::kName) {
        return FightSandbox::Build(world, templates, error);
    }
    // Check lets four names through and three are dealt with above, so this is the defenders.
    return DefendersSandbox::Build(world, templates, error);
}

}  // namespace game
