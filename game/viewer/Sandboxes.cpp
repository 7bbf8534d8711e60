#include "game/viewer/Sandboxes.h"

#include "engine/data/JsonText.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/HUDSandbox.h"
#include "game/viewer/UIShowcase.h"

namespace game {

namespace {

using BuildStage = bool (*)(engine::World&, engine::TemplateLibrary&, std::string&);

struct Stage {
    std::string_view name;
    BuildStage build;
};

bool BuildUIShowcase(engine::World& world, engine::TemplateLibrary&, std::string&) {
    UIShowcase::Build(world);
    return true;
}

const Stage kStages[] = {
    {DefendersSandbox::kName, &DefendersSandbox::Build},
    {HUDSandbox::kName, &HUDSandbox::Build},
    {UIShowcase::kName, &BuildUIShowcase},
};

const Stage* Find(std::string_view name) {
    for (const Stage& stage : kStages) {
        if (stage.name == name) {
            return &stage;
        }
    }
    return nullptr;
}

}  // namespace

bool Sandboxes::Check(std::string_view name, std::string& error) {
    if (Find(name) != nullptr) {
        return true;
    }
    std::string known;
    for (const Stage& stage : kStages) {
        known += (known.empty() ? "" : ", ") + std::string(stage.name);
    }
    error = "--sandbox: no sandbox " + engine::JsonText::Quote(name) + " (there is: " + known + ")";
    return false;
}

bool Sandboxes::Build(std::string_view name, engine::World& world,
                      engine::TemplateLibrary& templates, std::string& error) {
    const Stage* stage = Find(name);
    if (stage == nullptr) {
        return Check(name, error);
    }
    return stage->build(world, templates, error);
}

}  // namespace game
