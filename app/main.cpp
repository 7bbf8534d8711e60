#include <iostream>

#include "engine/app/Launcher.h"
#include "engine/app/TestCard.h"
#ifdef EIGHTLANES_HAS_SDL
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#endif

int main(int argc, char** argv) {
    engine::Launcher launcher(std::cout, std::cerr);
    launcher.SetSceneSetup(&engine::TestCard::Build);
#ifdef EIGHTLANES_HAS_SDL
    engine::SdlWindowFrontEnd window;
    launcher.SetWindowFrontEnd(&window);
#endif
    return launcher.Run(argc, argv);
}
