#include <iostream>
#include <memory>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/app/Launcher.h"
#include "engine/data/AssetFiles.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/battle/HeadlessBattle.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/LanguageChoice.h"
#include "game/viewer/Sandboxes.h"
#include "game/viewer/SkeletonViewer.h"
#ifdef EIGHTLANES_HAS_SDL
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#endif

namespace {

constexpr const char* kFirstScene = "launcher";

// The first scene: a developer stage when --sandbox names one, the skeleton viewer when --viewer
// names a skeleton, else the launcher scene from the asset folder (loaded at the first frame).
void BuildFirstScene(engine::World& world, engine::TemplateLibrary& templates,
                     const engine::CommandLine::Options& options) {
    if (!options.sandbox.empty()) {
        std::string error;
        if (!game::Sandboxes::Build(options.sandbox, world, templates, error)) {
            engine::Log::Error(error);  // the name was checked at start-up; a template was not
        }
        return;
    }
    if (options.viewerSkeleton.empty()) {
        world.LoadScene(kFirstScene);
        return;
    }
    std::string error;
    if (!game::SkeletonViewer::Build(world, templates, options.viewerSkeleton, error)) {
        engine::Log::Error(error);  // the skeleton was checked at start-up; a template was not
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A headless battle needs neither window nor launcher: it runs and reports, then exits.
    engine::CommandLine::Options given;
    std::string parseError;
    if (engine::CommandLine::Parse(argc, argv, given, parseError) && given.battle) {
        return game::HeadlessBattle::RunFromCommandLine(given.seed.value_or(1), given.autoplay,
                                                        given.reportPath, engine::AssetFiles(),
                                                        !given.autoplayNoAbilities);
    }
    engine::Launcher launcher(std::cout, std::cerr);
    launcher.SetComponentTypes(game::RegisterGameComponentTypes);
    launcher.SetOptionsCheck([](const engine::CommandLine::Options& options, std::string& error) {
        if (options.autoplay || !options.reportPath.empty()) {
            error = options.autoplayNoAbilities ? "--autoplay-no-abilities needs --battle"
                    : options.autoplay          ? "--autoplay needs --battle"
                                                : "--report needs --battle";
            return false;
        }
        if (!options.sandbox.empty() && !game::Sandboxes::Check(options.sandbox, error)) {
            return false;
        }
        if (!options.viewerSkeleton.empty() &&
            !game::SkeletonViewer::Check(options.viewerSkeleton, error)) {
            return false;
        }
        return game::LanguageChoice::Install(options.language, engine::AssetFiles(), error);
    });
    launcher.SetSceneSetup(
        [&launcher](engine::World& world) -> std::unique_ptr<engine::WorldSystem> {
            BuildFirstScene(world, *launcher.Templates(), launcher.LaunchOptions());
            return std::make_unique<game::GameServices>(world);
        });
#ifdef EIGHTLANES_HAS_SDL
    engine::SdlWindowFrontEnd window;
    launcher.SetWindowFrontEnd(&window);
    launcher.SetAudioOpener([] { return engine::SdlAudioBackend::OpenOrSilent(); });
#endif
    return launcher.Run(argc, argv);
}
