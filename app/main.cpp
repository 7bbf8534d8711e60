#include <iostream>
#include <memory>

#include "engine/app/Launcher.h"
#include "engine/app/TestCard.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameServices.h"
#ifdef EIGHTLANES_HAS_SDL
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#endif

int main(int argc, char** argv) {
    engine::Launcher launcher(std::cout, std::cerr);
    launcher.SetComponentTypes(game::RegisterGameComponentTypes);
    launcher.SetSceneSetup([](engine::World& world) -> std::unique_ptr<engine::WorldSystem> {
        engine::TestCard::Build(world);
        return std::make_unique<game::GameServices>(world);
    });
#ifdef EIGHTLANES_HAS_SDL
    engine::SdlWindowFrontEnd window;
    launcher.SetWindowFrontEnd(&window);
    launcher.SetAudioOpener([] { return engine::SdlAudioBackend::OpenOrSilent(); });
#endif
    return launcher.Run(argc, argv);
}
