/*
 * Plays the battle HUD in a real SDL window on a virtual X display and checks what the hero, the
 * ability pane and the dialogs do. The tests share one display, but each has its own world and
 * window. Mouse() and Key() push an event into SDL's queue and run one frame, in which it reaches
 * the input feed; Frames() then lets time pass while a button or key stays held. Click positions
 * are read from the live UI and converted to window pixels. Screenshots are removed at the end
 * unless a directory was chosen for them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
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
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/battle/PauseMenuBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollbar.h"
#include "game/frontend/GameComponentTypes.h"
#include "engine/data/LoadErrors.h"
#include "engine/ui/UIText.h"
#include "game/frontend/LanguageTable.h"
#include "game/frontend/PlayerSettings.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/HUDSandbox.h"
#include "support/sdl/PngPicture.h"

namespace {

using engine::Vec2;

// Both the window's logical size and the height used to flip y between the UI and SDL; it stays
// the same whatever size the window has.
constexpr Vec2 kLogical{1280, 720};

// The HUD stage in a real window, played through SDL's own event queue: events are pushed
// with SDL_PushEvent between frames and reach the game through the window's front end and
// the input feed, as a player's would.
class BattleInputSdl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<engine::XvfbDisplay>();
        // A display that cannot start is not a failure: the pointer is cleared, the reason is
        // kept, and SetUp() skips the tests with it.
        if (!xvfb_->Start(xvfbError_)) {
            xvfb_.reset();
        }
    }
    static void TearDownTestSuite() { xvfb_.reset(); }

    void SetUp() override {
        // After a skip GoogleTest leaves out the test body but still calls TearDown(), so Close()
        // must accept a window that was never opened, as it must in the first Open().
        if (!xvfb_) {
            GTEST_SKIP() << xvfbError_;
        }
        // Both hints must be set before Open(), since SDL reads them when it creates the renderer
        // and the window's surface.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        std::string error;
        ASSERT_TRUE(game::HUDSandbox::Build(world_, data_.Templates(), error)) << error;
        Open(kLogical);
        Frames(5);  // the hero is ready, the pane has his abilities
        hero_ = game::DefendersSandbox::FindHero(world_)->FindComponent<game::HeroBehaviour>();
        ASSERT_NE(hero_, nullptr);
        ASSERT_TRUE(hero_->Ready());
    }
    void TearDown() override {
        window_.Close();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    void Open(Vec2 windowSize) {
        // Closing first lets a test change the window's shape halfway; the world lives on and only
        // the window is new.
        window_.Close();
        engine::WindowFrontEnd::Settings settings;
        settings.logicalSize = kLogical;
        settings.windowSize = windowSize;
        std::string error;
        ASSERT_TRUE(window_.Open(settings, error)) << error;
    }
    void Frames(uint64_t count, const std::string& screenshot = {}) {
        // Every call is a run of its own on the same world, so held keys and the hero's state
        // carry over to the next.
        engine::WindowFrontEnd::RunSettings run;
        run.frames = count;
        run.input = &feed_;
        run.screenshotPath = screenshot;
        std::string error;
        EXPECT_TRUE(window_.Run(world_, render_, run, error)) << error;
    }

    // SDL copies the event, so a caller may change its own and push it again; 1 means queued,
    // while 0 would mean that a filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Mouse positions in the picture's pixels (top-left origin), which the window's logical
    // size makes the event's own.
    void Mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data share a union in SDL_Event, so only the part that matches the
        // type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_.Window());
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.windowID = SDL_GetWindowID(window_.Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        Push(e);
        Frames(1);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_.Window());
        e.key.keysym.sym = key;
        // Both codes are filled in, as SDL does for a real key; the scancode comes from the
        // current layout.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
        Frames(1);
    }
    // The centre of a UI rectangle in the picture's pixels.
    Vec2 PixelOf(const engine::UIRect& rect) const {
        // UI rectangles count y up from the bottom and the window counts it down from the top: a
        // centre at y 250 lies at pixel 720 - 250 = 470.
        const Vec2 c = rect.ScreenRect().Center();
        return {c.x, kLogical.y - c.y};
    }
    float HeroX() const { return hero_->Owner()->WorldPosition().x; }
    // Slots count from zero, so the key 5 belongs to slot 4.
    game::AbilityItemBehaviour* Button(size_t slot) const {
        return game::AbilityControlPaneBehaviour::Instance()->skills[slot].Get();
    }
    // Saved beside the test's temporary files, or into EIGHTLANES_SHOTS_DIR to look at.
    static std::string ShotPath(const char* name) {
        // The process id keeps test processes running side by side from writing to one file;
        // within a process a name gives the same path again, so a test can load or remove what it
        // saved.
        const char* dir = std::getenv("EIGHTLANES_SHOTS_DIR");
        return (dir != nullptr ? std::string(dir) + "/" : testing::TempDir()) + "eightlanes_hud_" +
               name + "_" + std::to_string(getpid()) + ".png";
    }

    static std::unique_ptr<engine::XvfbDisplay> xvfb_;
    static std::string xvfbError_;

    engine::World world_{7};
    engine::NullRenderBackend null_;
    engine::RenderSystem render_{world_, &null_};
    engine::UISystem ui_{world_, render_};
    engine::PhysicsWorld2D physics_{world_};
    engine::InputSystem input_{world_};
    engine::InputFeed feed_{input_.State(), kLogical.y};
    engine::AudioSystem audio_{world_, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data_{world_, physics_.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                            game::RegisterGameComponentTypes};
    engine::SdlWindowFrontEnd window_;
    game::HeroBehaviour* hero_ = nullptr;
};

std::unique_ptr<engine::XvfbDisplay> BattleInputSdl::xvfb_;
std::string BattleInputSdl::xvfbError_;

TEST_F(BattleInputSdl, AMouseDragOnTheStickWalksTheHeroAndTheReleaseStopsHim) {
    const float start = HeroX();
    const Vec2 ring =
        PixelOf(*world_.Find("BattleHUD/ControlStick/Base")->FindComponent<engine::UIRect>());
    Mouse(SDL_MOUSEBUTTONDOWN, ring);
    Mouse(SDL_MOUSEMOTION, {ring.x + 100, ring.y});
    Frames(20);
    EXPECT_GT(HeroX(), start + 0.2f) << "dragged right, he walks right";
    EXPECT_TRUE(hero_->IsMoving());
    Mouse(SDL_MOUSEBUTTONUP, {ring.x + 100, ring.y});
    Frames(2);
    EXPECT_FALSE(hero_->IsMoving());
}

TEST_F(BattleInputSdl, AKeyWalksTheHeroWhileHeld) {
    const float start = HeroX();
    Key(SDL_KEYDOWN, SDLK_a);
    // No repeats are pushed: one key-down has to keep him walking until the key-up.
    Frames(20);
    EXPECT_LT(HeroX(), start - 0.2f) << "A walks him back";
    Key(SDL_KEYUP, SDLK_a);
    Frames(2);
    EXPECT_FALSE(hero_->IsMoving());
}

TEST_F(BattleInputSdl, AClickOnAButtonCastsItsAbility) {
    game::AbilityItemBehaviour* heal = Button(3);
    ASSERT_NE(heal, nullptr);
    ASSERT_EQ(heal->ability->currentCharges, 3);
    const Vec2 at = PixelOf(*heal->rtrfIcon.Get());
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frames(1);
    EXPECT_EQ(heal->ability->currentCharges, 2);
    EXPECT_TRUE(heal->ability->InCooldown());
    Key(SDL_KEYDOWN, SDLK_5);  // the grenade from its key
    Key(SDL_KEYUP, SDLK_5);
    // The key has already been released, so the aim outlives it and lasts until Escape.
    EXPECT_TRUE(Button(4)->IsKeyAiming()) << "the grenade is aimed at the ground";
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_FALSE(Button(4)->IsKeyAiming());
}

TEST_F(BattleInputSdl, TheMouseWheelStepsTheWeapon) {
    const int32_t weapon = hero_->WeaponIndex();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_.Window());
    e.wheel.y = 1;
    Push(e);
    Frames(2);
    // Stepping past the last weapon wraps to the first: with three weapons, index 2 goes to (2 +
    // 1) % 3 = 0.
    EXPECT_EQ(hero_->WeaponIndex(), (weapon + 1) % static_cast<int32_t>(hero_->Weapons().size()));
    e.wheel.y = -1;
    Push(e);
    Frames(2);
    EXPECT_EQ(hero_->WeaponIndex(), weapon);
}

// A controller plugged in while the game runs (SDL's virtual joystick, mapped as a game
// controller): its left stick walks the hero, a shoulder steps the weapon, and pulling it
// out ends the walk.
TEST_F(BattleInputSdl, AControllerPluggedInWhileRunningWalksTheHeroAndSwitchesWeapons) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The plug-in reaches the game through SDL's events, so frames must run before the pad is
    // counted.
    Frames(2);
    EXPECT_EQ(input_.State().PadCount(), 1);

    const float start = HeroX();
    // 32767 is the axis's full right; the value stays until it is set again, so one call holds the
    // stick.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(20);
    EXPECT_GT(HeroX(), start + 0.2f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(2);
    EXPECT_FALSE(hero_->IsMoving());

    const int32_t weapon = hero_->WeaponIndex();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    Frames(2);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
    Frames(2);
    // Only a change is asked for, in either direction, so the hero needs at least two weapons.
    EXPECT_NE(hero_->WeaponIndex(), weapon);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    Frames(5);
    EXPECT_TRUE(hero_->IsMoving());
    // The axis is still set to full left here and the test does not centre it, so the stop has to
    // follow from the removal alone.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    Frames(3);
    EXPECT_EQ(input_.State().PadCount(), 0);
    EXPECT_FALSE(hero_->IsMoving()) << "pulled out mid-walk, the hero stops";
}

TEST_F(BattleInputSdl, TheHUDIsDrawnAtEveryWindowShapeAndItsDialogsBlockThePlayer) {
    Frames(60, ShotPath("1280x720"));
    const test_support::PngPicture wide = test_support::PngPicture::Load(ShotPath("1280x720"));
    EXPECT_EQ(wide.width, 1280);
    // G switches the game-over dialog on and off; on, it stops time at scale 0, and off, it brings
    // back 1.
    Key(SDL_KEYDOWN, SDLK_g);
    Key(SDL_KEYUP, SDLK_g);
    EXPECT_EQ(world_.Time().TimeScale(), 0.0f);
    Frames(2, ShotPath("gameover"));
    Key(SDL_KEYDOWN, SDLK_g);
    Key(SDL_KEYUP, SDLK_g);
    EXPECT_EQ(world_.Time().TimeScale(), 1.0f);
    Key(SDL_KEYDOWN, SDLK_f);
    Key(SDL_KEYUP, SDLK_f);
    EXPECT_EQ(world_.Time().TimeScale(), 1.0f) << "the game runs on behind the victory";
    // D is held for eleven frames, one in Key() and ten below, and the position must not change at
    // all.
    const float before = HeroX();
    Key(SDL_KEYDOWN, SDLK_d);
    Frames(10, ShotPath("victory"));
    EXPECT_EQ(HeroX(), before) << "but the controls are blocked";
    Key(SDL_KEYUP, SDLK_d);
    Key(SDL_KEYDOWN, SDLK_f);
    Key(SDL_KEYUP, SDLK_f);
    for (const auto& [name, size] :
         {std::pair{"tall", Vec2{720, 1280}}, std::pair{"wide", Vec2{2400, 720}}}) {
        Open(size);
        Frames(3, ShotPath(name));
        const test_support::PngPicture shot = test_support::PngPicture::Load(ShotPath(name));
        EXPECT_GT(shot.width, 0) << name;
    }
    if (std::getenv("EIGHTLANES_SHOTS_DIR") == nullptr) {
        // The names must match those saved above, or a picture is left behind.
        for (const char* name : {"1280x720", "gameover", "victory", "tall", "wide"}) {
            std::remove(ShotPath(name).c_str());
        }
    }
}

// Esc opens the pause dialog; the mouse drags a volume slider and clicks resume, as a
// player's hand would, and the HUD's own button opens it again.
TEST_F(BattleInputSdl, EscPausesAndTheMouseWorksTheSlidersAndResumes) {
    auto* menu = world_.FindFirst<game::PauseMenuBehaviour>();
    ASSERT_NE(menu, nullptr);
    // The test's own settings, initialised before the menu gets them, so the volume the slider
    // writes can be read back here.
    game::PlayerSettings settings(std::make_unique<engine::SettingsStore>());
    settings.Initialize();
    menu->UseSettings(&settings);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(world_.Time().TimeScale(), 0.0f);
    Frames(2, ShotPath("pause"));

    const auto& bar = *world_.Find("BattleHUD/DialogPause/MusicVolume/Slider")
                           ->FindComponent<engine::UIRect>();
    const engine::Bounds2 box = bar.ScreenRect();
    const float y = kLogical.y - box.Center().y;
    // Pressing at 0.9 and moving to 0.5 shows that the drag counts and not just the press: on a
    // bar from 400 to 800 that is 760, then 600. Time stands still meanwhile, so the dialog has to
    // take the mouse at scale 0.
    Mouse(SDL_MOUSEBUTTONDOWN, {box.min.x + box.Size().x * 0.9f, y});
    Mouse(SDL_MOUSEMOTION, {box.min.x + box.Size().x * 0.5f, y});
    Mouse(SDL_MOUSEBUTTONUP, {box.min.x + box.Size().x * 0.5f, y});
    EXPECT_NEAR(settings.MusicVolume(), 0.5f, 0.05f) << "dragged to the middle";
    EXPECT_NEAR(menu->MusicSlider()->Value(), settings.MusicVolume(), 1e-6f);

    const Vec2 resume = PixelOf(*world_.Find("BattleHUD/DialogPause/ButtonResume")
                                     ->FindComponent<engine::UIRect>());
    Mouse(SDL_MOUSEBUTTONDOWN, resume);
    Mouse(SDL_MOUSEBUTTONUP, resume);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(world_.Time().TimeScale(), 1.0f);

    const Vec2 pause = PixelOf(
        *world_.Find("BattleHUD/TopBar/ButtonPause")->FindComponent<engine::UIRect>());
    Mouse(SDL_MOUSEBUTTONDOWN, pause);
    Mouse(SDL_MOUSEBUTTONUP, pause);
    EXPECT_TRUE(menu->IsOpen());
    if (std::getenv("EIGHTLANES_SHOTS_DIR") == nullptr) {
        std::remove(ShotPath("pause").c_str());
    }
}

// Every text of the dialog comes from the language table: in Russian it is drawn in Russian.
TEST_F(BattleInputSdl, ThePauseDialogSpeaksTheChosenLanguage) {
    engine::LoadErrors errors;
    auto table = game::LanguageTable::Load(engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS), "ru",
                                           errors);
    ASSERT_TRUE(table.has_value());
    // The installed table is a copy; the local one stays for the comparisons below.
    game::LanguageTable::Install(std::make_unique<game::LanguageTable>(*table));
    auto* menu = world_.FindFirst<game::PauseMenuBehaviour>();
    game::PlayerSettings settings(std::make_unique<engine::SettingsStore>());
    settings.Initialize();
    menu->UseSettings(&settings);
    ASSERT_TRUE(menu->Open());
    Frames(2, ShotPath("pause_ru"));
    const auto text = [this](const char* path) {
        return world_.Find(std::string("BattleHUD/DialogPause/") + path)
            ->FindComponent<engine::UIText>()
            ->Text();
    };
    // The texts are compared with the table's entries instead of fixed words, so a new translation
    // needs no change here.
    EXPECT_EQ(text("Title"), table->Item("hud.pause.title"));
    EXPECT_EQ(text("ButtonTitle/Label"), table->Item("hud.pause.back_to_title"));
    EXPECT_EQ(text("MusicVolume/LabelMute"), table->Item("hud.pause.mute"));
    // The installed table is shared by the whole process, so it is taken out again before another
    // test reads texts.
    game::LanguageTable::Install(nullptr);
    if (std::getenv("EIGHTLANES_SHOTS_DIR") == nullptr) {
        std::remove(ShotPath("pause_ru").c_str());
    }
}

}  // namespace
