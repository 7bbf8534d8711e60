#include "game/viewer/Sandboxes.h"

#include "engine/data/JsonText.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/FightSandbox.h"
#include "game/viewer/HUDSandbox.h"
#include "game/viewer/UIShowcase.h"

namespace game {

namespace {

using BuildSandboxStage = bool (*)(engine::World&, engine::TemplateLibrary&, std::string&);

struct SandboxStage {
    std::string_view name;
    BuildSandboxStage build;
};

bool BuildUIShowcase(engine::World& world, engine::TemplateLibrary&, std::string&) {
    UIShowcase::Build(world);
    return true;
}

const SandboxStage kSandboxStages[] = {
    {DefendersSandbox::kName, &DefendersSandbox::Build},
    {FightSandbox::kName, &FightSandbox::Build},
    {HUDSandbox::kName, &HUDSandbox::Build},
    {UIShowcase::kName, &BuildUIShowcase},
};

const SandboxStage* FindSandbox(std::string_view name) {
    for (const SandboxStage& stage : kSandboxStages) {
        if (stage.name == name) {
            return &stage;
        }
    }
    return nullptr;
}

}  // namespace

bool Sandboxes::Check(std::string_view name, std::string& error) {
    if (FindSandbox(name) != nullptr) {
        return true;
    }
    std::string known;
    for (const SandboxStage& stage : kSandboxStages) {
        known += (known.empty() ? "" : ", ") + std::string(stage.name);
    }
    error = "--sandbox: no sandbox " + engine::JsonText::Quote(name) + " (there is: " + known + ")";
    return false;
}

bool Sandboxes::Build(std::string_view name, engine::World& world,
                      engine::TemplateLibrary& templates, std::string& error) {
    const SandboxStage* stage = FindSandbox(name);
    if (stage == nullptr) {
        return Check(name, error);
    }
    return stage->build(world, templates, error);
}

}  // namespace game
