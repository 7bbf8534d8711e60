#include <iostream>
#include <string>

#include "engine/app/Launcher.h"
#include "engine/app/TestCard.h"
#include "game/viewer/SkeletonViewer.h"
#ifdef EIGHTLANES_HAS_SDL
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#endif

int main(int argc, char** argv) {
    engine::Launcher launcher(std::cout, std::cerr);
    launcher.SetSceneSetup([&launcher](engine::World& world, std::string& error) {
        const std::string& skeleton = launcher.LaunchOptions().viewerSkeleton;
        if (!skeleton.empty()) {
            return game::SkeletonViewer::Build(world, skeleton, error);
        }
        engine::TestCard::Build(world);
        return true;
    });
#ifdef EIGHTLANES_HAS_SDL
    engine::SdlWindowFrontEnd window;
    launcher.SetWindowFrontEnd(&window);
#endif
    return launcher.Run(argc, argv);
}
