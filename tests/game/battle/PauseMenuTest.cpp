/*
 * Runs the game from its launcher scene into a live battle and checks the pause dialog there:
 * opening and closing it, restarting, leaving for the title, the stored volumes and the focus.
 * Input goes in as injected key presses or direct button clicks, and time advances only through
 * fixed world steps. Results are read from node visibility, the time scale, the stick, the
 * settings and the gains of a null audio backend. The menu borrows a settings object that the test
 * owns, so it has to be detached before that object is destroyed early.
 */
#include "game/battle/PauseMenuBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/QuitSignal.h"
#include "engine/app/WorldData.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/AssetFiles.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UISystem.h"
#include "game/audio/MusicBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/GameMainMenuBehaviour.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/PlayerSettings.h"
#include "game/frontend/SceneLoadBehaviour.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Key;
using game::PauseMenuBehaviour;
using game::PlayerSettings;

constexpr float kStep = 1.0f / 60.0f;

// The shipped game from its first launch: title, selection, the battle button, and the battle
// running. The pause dialog writes to settings of the test's own, in a file of its own.
class PauseMenuTest : public testing::Test {
protected:
    // The systems are members and exist before this body runs, but no scene is loaded yet, so the
    // data directory and the fixed step are set in time for the launcher. The settings instance is
    // shared by the tests in this process, hence its ready flag is cleared here.
    PauseMenuTest()
        : data_{world_, physics_.Layers(), engine::AssetFiles(), game::RegisterGameComponentTypes} {
        engine::AppDataDir::SetOverride(temp_.Path());
        PlayerSettings::Instance().SetReady(false);
        world_.Time().SetFixedStep(kStep);
    }
    // The override is global and would otherwise outlast the fixture. This body runs before the
    // members are destroyed, so temp_ still exists when the override is dropped.
    ~PauseMenuTest() override { engine::AppDataDir::SetOverride({}); }

    // Plays through the front end as a user would. The asserts at the end keep a test from running
    // on a battle that never came up.
    void SetUp() override {
        world_.LoadScene("launcher");
        Seconds(game::GameMainMenuBehaviour::FIRST_LOADING_SECONDS + 0.3f);
        Click("UICanvas/DialogStartup/ButtonStart");
        Click("UICanvas/SelectionScreen/ButtonBattle");
        // Steps until the battle reports ready, for at most 600 frames or 10 s of game time, so a
        // load that hangs fails the asserts below instead of blocking the run.
        for (int i = 0; i < 600 && (Battle() == nullptr || !Battle()->GameReady()); ++i) {
            world_.Step();
        }
        ASSERT_NE(Battle(), nullptr);
        ASSERT_TRUE(Battle()->GameReady());
        menu_ = world_.FindFirst<PauseMenuBehaviour>();
        ASSERT_NE(menu_, nullptr);
        settings_ = std::make_unique<PlayerSettings>(Store());
        settings_->Initialize();
        // The menu gets a plain pointer; settings_ keeps the ownership.
        menu_->UseSettings(settings_.get());
    }

    // Each call opens the same file anew, which lets a test play a second launch by closing one
    // store and opening the next.
    std::unique_ptr<engine::SettingsStore> Store() const {
        return std::make_unique<engine::SettingsStore>(
            engine::Files::Join(temp_.Path(), "pause_settings.db"));
    }
    // Rounds to whole frames, so 0.5 s is 30 steps even if the division comes out slightly below
    // 30. It counts frames, not scaled time, so it advances the world during a pause as well.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            world_.Step();
        }
    }
    engine::SceneObject* Find(const std::string& path) const { return world_.Find(path); }
    // Takes the parents into account, unlike a node's own flag. A path without a node counts as
    // not shown, so an expectation that something is hidden also passes for a mistyped path.
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = Find(path);
        return o != nullptr && o->IsActiveInHierarchy();
    }
    // Presses the button directly, with no pointer position involved, so a dialog lying over it
    // does not matter. A failed assert here leaves only this helper; the calling test goes on.
    void Click(const std::string& path) {
        engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->FindComponent<engine::UIButton>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // Press and release each get a frame of their own, so two taps of the same key in a row arrive
    // as two presses.
    void Tap(Key key) {
        input_.State().InjectKeyDown(key);
        world_.Step();
        input_.State().InjectKeyUp(key);
        world_.Step();
    }
    // Looked up on each call because the battle object comes and goes with its scene; null outside
    // a battle.
    game::GameplayBehaviour* Battle() const { return world_.FindFirst<game::GameplayBehaviour>(); }
    game::HUDManagerBehaviour* Hud() const { return game::HUDManagerBehaviour::Instance(); }
    bool StickBlocked() const { return !game::QuickControlBehaviour::Instance()->AcceptsInput(); }
    float Scale() const { return world_.Time().TimeScale(); }
    bool Paused() const { return Shown("UICanvas/DialogPause"); }
    // The battle music restarted without a fade, so it plays at its full volume at once.
    engine::AudioSource* BattleMusic() const {
        game::SoundManager* sounds = world_.FindFirst<game::SoundManager>();
        sounds->PlayMusic(game::SoundManager::TRACK_ID::MAIN, false);
        return sounds->Track(game::SoundManager::TRACK_ID::MAIN)->Music();
    }

    testing_support::TempDir temp_;
    testing_support::LogCapture log_;
    // The systems below hold on to this world, so it must be declared before them and is destroyed
    // after them.
    engine::World world_{7};
    engine::NullRenderBackend backend_;
    engine::RenderSystem render_{world_, &backend_};
    engine::UISystem ui_{world_, render_};
    engine::InputSystem input_{world_};
    engine::PhysicsWorld2D physics_{world_};
    // Must stay above audio_: the lambda there fills this pointer, and if it were declared later
    // its own initializer would set it back to null.
    engine::NullAudioBackend* mixer_ = nullptr;
    engine::AudioSystem audio_{world_, [this] {
                                   auto backend = std::make_unique<engine::NullAudioBackend>();
                                   // The audio system takes over the backend; the raw pointer kept
                                   // here is good for as long as audio_ lives.
                                   mixer_ = backend.get();
                                   return backend;
                               }()};
    engine::WorldData data_;
    game::GameServices services_{world_};
    PauseMenuBehaviour* menu_ = nullptr;
    // Declared last and so destroyed first, which closes its store while temp_ still exists.
    std::unique_ptr<PlayerSettings> settings_;
};

// How the dialog is opened and how it is closed again.
struct PauseWay {
    const char* name;
    std::optional<Key> openKey;   // none: the HUD's pause button
    std::optional<Key> closeKey;  // none: the dialog's resume button
};

// The ways run in one battle, one after the other, so each also depends on the one before having
// restored time, stick and overlay in full. The mixed row shows that the dialog need not be closed
// by the key that opened it.
TEST_F(PauseMenuTest, EachWayPausesTheGameBlocksTheStickAndResumesIt) {
    const PauseWay ways[] = {
        {"Esc, Esc", Key::ESCAPE, Key::ESCAPE},
        {"Start, Start", Key::PAD_START, Key::PAD_START},
        {"HUD button, resume", std::nullopt, std::nullopt},
        {"Esc, Start", Key::ESCAPE, Key::PAD_START},
    };
    // The quit flag is global; clearing it makes the check at the end speak for this test alone.
    engine::QuitSignal::Reset();
    for (const PauseWay& w : ways) {
        if (w.openKey) {
            Tap(*w.openKey);
        } else {
            Click("UICanvas/TopBar/ButtonPause");
        }
        EXPECT_TRUE(Paused()) << w.name;
        EXPECT_EQ(Scale(), 0.0f) << w.name;
        EXPECT_TRUE(StickBlocked()) << w.name;
        EXPECT_TRUE(Shown("UICanvas/DialogOverlay")) << w.name;
        const float played = Battle()->TimePlayed();
        Seconds(1.0f);
        // Exact equality is meant: after 60 frames of pause not even a fraction may have been
        // added.
        EXPECT_EQ(Battle()->TimePlayed(), played) << w.name << ": the clock stands still";

        if (w.closeKey) {
            Tap(*w.closeKey);
        } else {
            Click("UICanvas/DialogPause/ButtonResume");
        }
        EXPECT_FALSE(Paused()) << w.name;
        EXPECT_EQ(Scale(), 1.0f) << w.name;
        EXPECT_FALSE(StickBlocked()) << w.name;
        EXPECT_FALSE(Shown("UICanvas/DialogOverlay")) << w.name;
        Seconds(0.5f);
        EXPECT_GT(Battle()->TimePlayed(), played) << w.name << ": the clock runs again";
    }
    EXPECT_FALSE(engine::QuitSignal::Raised()) << "in a battle Esc pauses, it does not quit";
}

TEST_F(PauseMenuTest, EscWhileAGrenadeIsAimedCancelsTheAimAndOnlyTheNextEscPauses) {
    // The slots count from 0 and the keys from 1, so NUM_5 aims slot 4.
    game::AbilityItemBehaviour* grenade =
        game::AbilityControlPaneBehaviour::Instance()->skills[4].Get();
    ASSERT_NE(grenade, nullptr);
    Tap(Key::NUM_5);
    ASSERT_TRUE(grenade->IsKeyAiming());
    // One press does one thing: this Esc is used up by the aim and must not reach the pause as
    // well.
    Tap(Key::ESCAPE);
    EXPECT_FALSE(grenade->IsKeyAiming());
    EXPECT_FALSE(Paused());
    Tap(Key::ESCAPE);
    EXPECT_TRUE(Paused());
    // Start pauses even over an aim, which the dialog then cancels.
    Tap(Key::ESCAPE);
    Tap(Key::NUM_5);
    ASSERT_TRUE(grenade->IsKeyAiming());
    Tap(Key::PAD_START);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(grenade->IsKeyAiming());
}

TEST_F(PauseMenuTest, RestartFromThePauseClosesItAndStartsTheWavesOver) {
    Seconds(10.5f);
    // Wave 1 has to be running first, or the index of 0 after the restart would prove nothing.
    ASSERT_EQ(Battle()->WaveIndex(), 1);
    Tap(Key::ESCAPE);
    Click("UICanvas/DialogPause/ButtonRestart");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(StickBlocked());
    // No step runs between the click and these checks, so wave, clock and enemies must be reset
    // within the click itself.
    EXPECT_EQ(Battle()->WaveIndex(), 0);
    EXPECT_EQ(Battle()->TimePlayed(), 0.0f);
    EXPECT_EQ(Battle()->Enemies()->ChildCount(), 0u);
    // 10.2 s is just past the first wave's 10 s. Had the old clock carried on, the wave would not
    // match a fresh start at zero.
    Seconds(10.2f);
    EXPECT_EQ(Battle()->WaveIndex(), 1) << "the first wave comes 10 s after the restart";
}

// The way to the title runs behind the battle's loading dialog, at normal speed, and the
// title scene's own dialog carries the bar on from where it stood.
TEST_F(PauseMenuTest, TheTitleFromThePauseLoadsBehindTheLoadingDialog) {
    Tap(Key::ESCAPE);
    Click("UICanvas/DialogPause/ButtonTitle");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Scale(), 1.0f) << "the title scene must not start paused";
    world_.Step();  // the deferred LoadMainScreen
    game::GameLoadingHUDBehaviour* loading = Battle()->HudLoading();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    EXPECT_FLOAT_EQ(loading->TotalTime(), 3.0f);
    EXPECT_NE(Battle()->SceneLoader(), nullptr);

    // Waits up to 60 frames for the title scene's menu to exist, and the step after the loop gives
    // the new scene one more frame before it is examined.
    for (int i = 0; i < 60 && world_.FindFirst<game::GameMainMenuBehaviour>() == nullptr; ++i) {
        world_.Step();
    }
    world_.Step();
    ASSERT_NE(world_.FindFirst<game::GameMainMenuBehaviour>(), nullptr);
    EXPECT_EQ(Battle(), nullptr);
    EXPECT_FALSE(Shown("UICanvas/DialogStartup")) << "back from a battle the title is skipped";
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    // Fetched anew, since the dialog seen before the loop belonged to the battle scene, which is
    // gone.
    auto* launcherLoading =
        Find("UICanvas/DialogLoading")->FindComponent<game::GameLoadingHUDBehaviour>();
    EXPECT_GT(launcherLoading->FillAmount(), 0.0f) << "the bar goes on, not from nothing";
    // Slightly more than the dialog's 3 s total, so the bar has certainly run out.
    Seconds(3.2f);
    EXPECT_FALSE(Shown("UICanvas/DialogLoading"));
    EXPECT_TRUE(Shown("UICanvas/SelectionScreen"));
    engine::QuitSignal::Reset();
    Tap(Key::ESCAPE);
    EXPECT_TRUE(engine::QuitSignal::Raised()) << "out of the battle Esc leaves the game";
    // Lowers the global flag again so that it does not carry over into another test.
    engine::QuitSignal::Reset();
}

// The pause belongs to a running battle: over the game-over or the victory dialog no key or
// button opens it, and those dialogs keep their own time scale.
TEST_F(PauseMenuTest, ThePauseNeverOpensOverTheGameOverOrTheVictory) {
    struct Ending {
        bool victory;
        // The time scale the ending itself sets: 0 for the game-over, 1 for the victory. A refused
        // pause must leave it untouched.
        float scale;
    };
    for (const Ending e : {Ending{false, 0.0f}, Ending{true, 1.0f}}) {
        if (e.victory) {
            Hud()->ToggleVictory(true);
        } else {
            Hud()->ToggleGameover(true);
        }
        Tap(Key::ESCAPE);
        Tap(Key::PAD_START);
        Click("UICanvas/TopBar/ButtonPause");
        EXPECT_FALSE(menu_->Open()) << e.victory;
        EXPECT_FALSE(Paused()) << e.victory;
        EXPECT_EQ(Scale(), e.scale) << e.victory;
        EXPECT_TRUE(StickBlocked()) << e.victory;
        // Closes the ending, so the second round starts from a running battle.
        Battle()->RestartGame();
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_FALSE(StickBlocked());
    }
    // The other way round a game-over would close the pause first: one dialog, one count.
    ASSERT_TRUE(menu_->Open());
    // The game-over takes the pause's place. Were the pause still counted, the number of open
    // dialogs would be 2, and closing the game-over would leave the time stopped and the stick
    // blocked.
    Hud()->ToggleGameover(true);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Hud()->countOpenedDialogs, 1);
    Hud()->ToggleGameover(false);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(StickBlocked());
}

TEST_F(PauseMenuTest, VolumesAndMutesAreStoredHeardAtOnceAndReadBackOnTheNextLaunch) {
    ASSERT_TRUE(menu_->Open());
    engine::UIScrollbar* music = menu_->MusicSlider();
    engine::UIScrollbar* sound = menu_->SoundSlider();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(music->Value(), 1.0f) << "the sliders show the stored volumes";

    engine::AudioSource* track = BattleMusic();
    // Read straight after the music restarts, while it is still the latest voice; the shots played
    // further down replace it as the last started.
    const engine::VoiceId voice = mixer_->LastStarted();
    music->SetValue(0.4f);
    EXPECT_FLOAT_EQ(settings_->MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(mixer_->Gain(voice), 0.4f) << "the playing music is quieter at once";

    Click("UICanvas/DialogPause/MusicVolume/ButtonMute");
    EXPECT_TRUE(settings_->MusicMuted());
    EXPECT_TRUE(Shown("UICanvas/DialogPause/MusicVolume/ButtonMute/Check"));
    EXPECT_FLOAT_EQ(mixer_->Gain(voice), 0.0f);
    EXPECT_FLOAT_EQ(settings_->MusicVolume(), 0.4f) << "a mute keeps the volume";
    // Muting only takes the gain to 0. The track keeps running, so unmuting has something to bring
    // back.
    EXPECT_TRUE(track->IsPlaying());

    sound->SetValue(0.3f);
    auto* shot = world_.CreateObject("Shot")->AddComponent<engine::AudioSource>();
    // Borrows the music's clip, as only the gain of the new voice is of interest.
    shot->SetClip(track->Clip());
    game::SoundManager* sounds = world_.FindFirst<game::SoundManager>();
    sounds->PlaySound(shot);
    EXPECT_FLOAT_EQ(mixer_->Gain(mixer_->LastStarted()), 0.3f);
    Click("UICanvas/DialogPause/SoundVolume/ButtonMute");
    // Played once more because the check looks at the newest voice: the mute has to apply to
    // sounds that start after it.
    sounds->PlaySound(shot);
    EXPECT_FLOAT_EQ(mixer_->Gain(mixer_->LastStarted()), 0.0f);

    EXPECT_TRUE(settings_->RumbleOn());
    Click("UICanvas/DialogPause/Vibration/ButtonToggle");
    EXPECT_FALSE(settings_->RumbleOn());
    EXPECT_FALSE(Shown("UICanvas/DialogPause/Vibration/ButtonToggle/Check"));

    // The next launch opens the store again, once this run has closed it, and clears it as
    // every launch does; the launch's full volumes give way to the stored ones.
    menu_->Resume();
    // Detach first, then destroy: the menu would otherwise keep a pointer to settings that no
    // longer exist. The reset also closes the file before Store() opens it again.
    menu_->UseSettings(nullptr);
    settings_.reset();
    auto next = std::make_unique<PlayerSettings>(Store());
    next->Initialize();
    next->Clear();
    EXPECT_FLOAT_EQ(next->MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(next->SoundVolume(), 0.3f);
    EXPECT_TRUE(next->MusicMuted());
    EXPECT_TRUE(next->SoundMuted());
    EXPECT_FALSE(next->RumbleOn());
    // Puts the mixer at full volume, and the assert below confirms it, so the gain of 0 afterwards
    // can only come from ApplyAudio.
    sounds->UpdateSettings(1.0f, 1.0f);
    ASSERT_FLOAT_EQ(mixer_->Gain(voice), 1.0f);
    next->ApplyAudio(sounds);
    EXPECT_FLOAT_EQ(mixer_->Gain(voice), 0.0f) << "the stored mute reaches the music";

    // Opened again, the dialog shows what is stored; unmuting brings the stored volume back.
    menu_->UseSettings(next.get());
    ASSERT_TRUE(menu_->Open());
    EXPECT_FLOAT_EQ(music->Value(), 0.4f);
    EXPECT_FLOAT_EQ(sound->Value(), 0.3f);
    EXPECT_TRUE(Shown("UICanvas/DialogPause/MusicVolume/ButtonMute/Check"));
    EXPECT_TRUE(Shown("UICanvas/DialogPause/SoundVolume/ButtonMute/Check"));
    EXPECT_FALSE(Shown("UICanvas/DialogPause/Vibration/ButtonToggle/Check"));
    Click("UICanvas/DialogPause/MusicVolume/ButtonMute");
    EXPECT_FLOAT_EQ(mixer_->Gain(voice), 0.4f);
    // `next` is local and ends with this test, before the world that holds the menu, so the menu
    // must let go of it here.
    menu_->UseSettings(nullptr);
}

// The dialog without a pointer: each key moves the focus (shown on the focused part) or sets
// a volume; a confirm chooses.
struct NavStep {
    Key key;
    PauseMenuBehaviour::Item focus;
    const char* shown;  // the part whose focus frame is lit
};

// The table is a single walk, each row starting at the focus the last one reached. The three
// settings form a column above a row of three buttons: up from a button leads to the vibration,
// down from there to resume. Left and right change a volume on the upper two rows and move between
// the buttons on the lowest.
TEST_F(PauseMenuTest, KeysAndTheControllerMoveTheFocusSetVolumesAndChoose) {
    using Item = PauseMenuBehaviour::Item;
    Tap(Key::PAD_START);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(menu_->Focused(), Item::RESUME) << "a pad player resumes with one press";
    const NavStep steps[] = {
        {Key::UP, Item::VIBRATION, "Vibration"},
        {Key::PAD_DPAD_UP, Item::SOUND, "SoundVolume"},
        {Key::W, Item::MUSIC, "MusicVolume"},
        {Key::UP, Item::MUSIC, "MusicVolume"},  // the top row stays
        {Key::LEFT, Item::MUSIC, "MusicVolume"},
        {Key::PAD_DPAD_LEFT, Item::MUSIC, "MusicVolume"},
        {Key::A, Item::MUSIC, "MusicVolume"},
        {Key::DOWN, Item::SOUND, "SoundVolume"},
        {Key::RIGHT, Item::SOUND, "SoundVolume"},  // already full
        {Key::S, Item::VIBRATION, "Vibration"},
        {Key::PAD_DPAD_DOWN, Item::RESUME, "ButtonResume"},
        {Key::RIGHT, Item::RESTART, "ButtonRestart"},
        {Key::PAD_DPAD_RIGHT, Item::TITLE, "ButtonTitle"},
        {Key::D, Item::TITLE, "ButtonTitle"},  // the last button stays
        {Key::LEFT, Item::RESTART, "ButtonRestart"},
        {Key::DOWN, Item::RESTART, "ButtonRestart"},  // the bottom row stays
        {Key::UP, Item::VIBRATION, "Vibration"},
    };
    const char* parts[] = {"MusicVolume",  "SoundVolume",   "Vibration",
                           "ButtonResume", "ButtonRestart", "ButtonTitle"};
    for (const NavStep& step : steps) {
        Tap(step.key);
        EXPECT_EQ(menu_->Focused(), step.focus) << step.shown;
        for (const char* part : parts) {
            // Checks all six frames after each key, so a frame left lit on the previous part fails
            // as well as one that does not light up.
            EXPECT_EQ(Shown(std::string("UICanvas/DialogPause/") + part + "/Focus"),
                      std::string(part) == step.shown)
                << step.shown << " " << part;
        }
    }
    EXPECT_TRUE(Paused()) << "no step left the dialog";
    // The three left keys on the music row, arrow, pad and A, take 0.1 each: 1.0 to 0.7. The right
    // key on the full sound volume must not go beyond 1.
    EXPECT_FLOAT_EQ(settings_->MusicVolume(), 0.7f) << "three steps left of full";
    EXPECT_FLOAT_EQ(settings_->SoundVolume(), 1.0f);

    // The walk ended on the vibration, so the confirm switches the rumble off. Two steps up reach
    // the music, where a confirm mutes, and three down lead over sound and vibration to resume,
    // the only confirm here that closes the dialog.
    Tap(Key::ENTER);
    EXPECT_FALSE(settings_->RumbleOn());
    Tap(Key::UP);
    Tap(Key::UP);
    Tap(Key::PAD_A);
    EXPECT_TRUE(settings_->MusicMuted());
    EXPECT_TRUE(Paused());
    Tap(Key::DOWN);
    Tap(Key::DOWN);
    Tap(Key::DOWN);
    ASSERT_EQ(menu_->Focused(), Item::RESUME);
    Tap(Key::PAD_A);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
