#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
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
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/ui/UISystem.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/LanguageTable.h"
#include "game/frontend/PlayerSettings.h"
#include "support/TempDir.h"
#include "support/sdl/PngPicture.h"

namespace {

// The launcher scene in a real window under Xvfb, played with mouse presses pushed into SDL's
// event queue. Each screen is saved as a PNG in $EIGHTLANES_SCREENS_DIR (a temporary folder when
// unset) so a person can look at it.
class LauncherScreensTest : public testing::Test {
protected:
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
        world_.LoadScene("launcher");
    }
    void TearDown() override {
        window_.Close();
        game::LanguageTable::Install(nullptr);
        engine::AppDataDir::SetOverride({});
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    // Runs frames; with a name, the last one is saved as that screen.
    void Frames(uint64_t frames, const std::string& screen = {}) {
        engine::WindowFrontEnd::RunSettings run;
        run.frames = frames;
        run.input = &feed_;
        if (!screen.empty()) {
            run.screenshotPath = (screens_ / ("launcher_" + screen + ".png")).string();
        }
        std::string error;
        ASSERT_TRUE(window_.Run(world_, render_, run, error)) << error;
    }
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
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frames(1, type == SDL_MOUSEBUTTONUP ? screen : std::string());
        }
    }
    bool Shown(const char* path) const {
        const engine::SceneObject* o = world_.Find(path);
        return o != nullptr && o->IsActiveInHierarchy();
    }
    test_support::PngPicture Screen(const std::string& name) const {
        return test_support::PngPicture::Load((screens_ / ("launcher_" + name + ".png")).string());
    }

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
    engine::InputFeed feed_{input_.State(), 720.0f};
    engine::AudioSystem audio_{world_, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data_{world_, physics_.Layers(), engine::AssetFiles(),
                            game::RegisterGameComponentTypes};
    game::GameServices services_{world_};
    engine::SdlWindowFrontEnd window_;
};

TEST_F(LauncherScreensTest, TitleAboutSelectionAndLoadingThroughTheEventQueue) {
    Frames(60, "loading_startup");
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    Frames(180, "title");
    ASSERT_TRUE(Shown("UICanvas/DialogStartup"));
    EXPECT_FALSE(Shown("UICanvas/DialogLoading"));

    Tap(640, 530);  // ABOUT
    ASSERT_TRUE(Shown("UICanvas/DialogAbout"));
    Frames(300, "about");
    Tap(640, 575);  // CLOSE
    EXPECT_FALSE(Shown("UICanvas/DialogAbout"));

    Tap(640, 430);  // START
    ASSERT_FALSE(Shown("UICanvas/DialogStartup"));
    Tap(684, 210);  // the second skill
    EXPECT_TRUE(Shown("UICanvas/SelectionScreen/ContentBox/SkillTooltip"));
    Frames(30, "selection");

    // The battle scene is not there yet, so its loading dialog is seen in the frame of the press
    // only: the failed load closes it in the next.
    Tap(1070, 632, "loading_battle");  // BATTLE
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));

    // The screens differ where they should: the title's gold letters, the about panel.
    const auto title = Screen("title");
    const auto selection = Screen("selection");
    ASSERT_EQ(title.width, 1280);
    EXPECT_NE(title.At(320, 210), selection.At(320, 210));
}

}  // namespace
