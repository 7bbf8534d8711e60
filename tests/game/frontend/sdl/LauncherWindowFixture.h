#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/WorldData.h"
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#include "engine/app/sdl/XvfbDisplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/LanguageTable.h"
#include "game/frontend/PlayerSettings.h"
#include "support/TempDir.h"
#include "support/sdl/PngPicture.h"

namespace test_support {

// The game as the executable puts it together, in a real window under Xvfb, starting at the
// launcher scene, with its first launch still to come. Input is pushed into SDL's own event
// queue between frames and reaches the game through the window's front end and the input
// feed, as a player's would. Named frames are saved as PNGs in $EIGHTLANES_SCREENS_DIR (a
// temporary folder when unset) so a person can look at them.
class LauncherWindowFixture : public testing::Test {
protected:
    static constexpr engine::Vec2 kLogical{1280.0f, 720.0f};
    static constexpr int kSpeed = 8;

    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<engine::XvfbDisplay>();
        if (!xvfb_->Start(xvfbError_)) {
            xvfb_.reset();
        }
    }
    static void TearDownTestSuite() { xvfb_.reset(); }

    void SetUp() override {
        if (!xvfb_) {
            GTEST_SKIP() << xvfbError_;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        engine::AppDataDir::SetOverride(temp_.Path());
        game::PlayerSettings::Instance().SetReady(false);
        engine::LoadErrors errors;
        auto table = game::LanguageTable::Load(engine::AssetFiles(), "en", errors);
        game::LanguageTable::Install(table ? std::make_unique<game::LanguageTable>(*table)
                                           : nullptr);
        const char* dir = std::getenv("EIGHTLANES_SCREENS_DIR");
        screens_ =
            dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(temp_.Path());
        engine::WindowFrontEnd::Settings settings;
        std::string error;
        ASSERT_TRUE(window_.Open(settings, error)) << error;
        // The frames still come one fixed step at a time; nobody needs to wait for each.
        window_.SetSpeed(kSpeed);
        world_.LoadScene("launcher");
    }
    void TearDown() override {
        window_.Close();
        game::LanguageTable::Install(nullptr);
        engine::AppDataDir::SetOverride({});
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    // Runs frames in the window; with a name, the last one is saved as that screen.
    void Frames(uint64_t frames, const std::string& screen = {}) {
        engine::WindowFrontEnd::RunSettings run;
        run.frames = frames;
        run.input = &feed_;
        if (!screen.empty()) {
            run.screenshotPath = ScreenPath(screen);
        }
        std::string error;
        ASSERT_TRUE(window_.Run(world_, render_, run, error)) << error;
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // A press and release of the left mouse button at a window point (top-left origin); with a
    // name, the frame of the release is saved as that screen.
    void Tap(int x, int y, const std::string& screen = {}) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window_.Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            Push(e);
            Frames(1, type == SDL_MOUSEBUTTONUP ? screen : std::string());
        }
    }
    bool Shown(const char* path) const {
        const engine::SceneObject* o = world_.Find(path);
        return o != nullptr && o->IsActiveInHierarchy();
    }
    std::string ScreenPath(const std::string& name) const {
        return (screens_ / ("launcher_" + name + ".png")).string();
    }
    PngPicture Screen(const std::string& name) const { return PngPicture::Load(ScreenPath(name)); }

    inline static std::unique_ptr<engine::XvfbDisplay> xvfb_;
    inline static std::string xvfbError_;
    testing_support::TempDir temp_;
    std::filesystem::path screens_;
    engine::World world_{3};
    engine::NullRenderBackend backend_;
    engine::RenderSystem render_{world_, &backend_};
    engine::UISystem ui_{world_, render_};
    engine::PhysicsWorld2D physics_{world_};
    engine::InputSystem input_{world_};
    engine::InputFeed feed_{input_.State(), kLogical.y};
    engine::AudioSystem audio_{world_, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data_{world_, physics_.Layers(), engine::AssetFiles(),
                            game::RegisterGameComponentTypes};
    game::GameServices services_{world_};
    engine::SdlWindowFrontEnd window_;
};

}  // namespace test_support
