/*
 * Checks a stage name given to --sandbox and builds the stage it names; Build expects a name that
 * Check has accepted.
 */
#include "game/viewer/SandboxStages.h"

#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/FightSandbox.h"

namespace game {

bool SandboxStages::Check(std::string_view name, std::string& error) {
    if (name == DefendersSandbox::kName || name == FightSandbox::kName) {
        return true;
    }
    error = "--sandbox: no sandbox \"" + std::string(name) + "\" (there are: " +
            DefendersSandbox::kName + ", " + FightSandbox::kName + ")";
    return false;
}

bool SandboxStages::Build(std::string_view name, engine::World& world,
                          engine::TemplateLibrary& templates, std::string& error) {
    if (name == FightSandbox::kName) {
        return FightSandbox::Build(world, templates, error);
    }
    // The name is not tested again: whatever is not the fight stage builds the defenders.
    return DefendersSandbox::Build(world, templates, error);
}

}  // namespace game
