#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "LauncherWindowFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/UIRect.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/frontend/GameMainMenuBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace {

using game::GameMainMenuBehaviour;
using game::GameplayBehaviour;

constexpr const char* kSelection = "UICanvas/SelectionScreen";
constexpr const char* kLoading = GameMainMenuBehaviour::PATH_LOADING;
constexpr const char* kGameover = "UICanvas/DialogGameover";
constexpr const char* kDefeatRestart = "UICanvas/DialogGameover/ButtonRestart";
constexpr const char* kDefeatHome = "UICanvas/DialogGameover/ButtonHome";
constexpr const char* kVictoryHome = "UICanvas/DialogVictory/ButtonHome";
constexpr float kStep = 1.0f / 60.0f;
// More than the twenty waves' 580 s: a battle not won by then never will be.
constexpr float kBattleSeconds = 640.0f;
constexpr float kHit = 1.0e7f;

// Title, selection, battle, game over, restart, game over, back, battle, victory, back and a
// third battle: the rounds a player makes, in the window, every press going through SDL's
// event queue to the button's place on the screen. Minutes of battle run at the fixed step
// without drawing (nobody waits for the clock), and each battle is decided through real
// damage: the hero takes a deadly hit for a defeat, and every zombie of every wave the clock
// brings falls to the hero's hits for the victory.
class LauncherBattleRoundTripTest : public test_support::LauncherWindowFixture {
protected:
    // The battle's voices have no recorded clips yet: their warnings would bury the test's lines.
    void SetUp() override {
        engine::Log::SetMinimumLevel(engine::Log::Level::ERROR);
        LauncherWindowFixture::SetUp();
    }
    void TearDown() override {
        LauncherWindowFixture::TearDown();
        engine::Log::SetMinimumLevel(engine::Log::Level::INFO);
    }

    // The centre of an object's rectangle in window pixels (top-left origin).
    engine::Vec2 PixelOf(const char* path) const {
        const engine::SceneObject* object = world_.Find(path);
        const auto* rect = object != nullptr ? object->FindComponent<engine::UIRect>() : nullptr;
        if (rect == nullptr) {
            ADD_FAILURE() << "no rectangle at " << path;
            return {};
        }
        const engine::Vec2 c = rect->ScreenRect().Center();
        return {c.x, kLogical.y - c.y};
    }
    void TapButton(const char* path, const std::string& screen = {}) {
        ASSERT_TRUE(Shown(path)) << path;
        const engine::Vec2 at = PixelOf(path);
        Tap(static_cast<int>(at.x), static_cast<int>(at.y), screen);
    }
    // A finger down and up on a button, as on a touch screen.
    void TouchButton(const char* path) {
        ASSERT_TRUE(Shown(path)) << path;
        const engine::Vec2 at = PixelOf(path);
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 5;
            e.tfinger.x = at.x / kLogical.x;
            e.tfinger.y = at.y / kLogical.y;
            Push(e);
            Frames(1);
        }
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_.Window());
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
        Frames(1);
    }
    // Window frames, a tenth of a second at a time, until `done` holds; false when it did not
    // within `seconds`.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        constexpr int kChunk = 6;
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); i += kChunk) {
            Frames(kChunk);
            if (HasFatalFailure()) {
                return false;
            }
        }
        return done();
    }
    // Game time at the fixed step without drawing or waiting, `each` run before every step;
    // stops early once `until` holds.
    void Simulate(float seconds, const std::function<void()>& each = {},
                  const std::function<bool()>& until = {}) {
        render_.SetFrameWanted(false);
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            if (until && until()) {
                break;
            }
            if (each) {
                each();
            }
            world_.Step();
        }
        render_.SetFrameWanted(true);
    }

    GameplayBehaviour* Battle() const { return world_.FindFirst<GameplayBehaviour>(); }
    game::HeroBehaviour* Hero() const { return Battle()->PlayerHero(); }
    float HeroX() const { return Hero()->Owner()->WorldPosition().x; }
    // Every zombie that stands, hit by the hero hard enough to fall.
    void StrikeEveryZombie() {
        engine::SceneObject* enemies = Battle()->Enemies();
        for (size_t i = 0; i < enemies->ChildCount(); ++i) {
            auto* zombie = enemies->Child(i)->FindComponent<game::ZombieBehaviour>();
            if (zombie != nullptr && zombie->Ready() && zombie->IsAlive()) {
                zombie->DispatchEvent(
                    "TakeDamage", *game::ActorDamageEventData::CreateAttack(Hero(), zombie, kHit));
            }
        }
    }

    // A deadly hit; the game-over dialog opens once his fall has played.
    void KillTheHero() {
        Hero()->DispatchEvent("TakeDamage",
                              *game::ActorDamageEventData::Create(nullptr, Hero(), kHit));
        ASSERT_TRUE(FramesUntil([this] { return Battle()->DefeatShown(); }, 10.0f));
        EXPECT_TRUE(Shown(kGameover));
        EXPECT_EQ(world_.Time().TimeScale(), 0.0f) << "the game-over dialog pauses the game";
    }

    // From the selection screen into a battle that runs: the loading dialog, then the battle
    // scene with its clock at 0, the hero ready and the first wave ten seconds out.
    void EnterBattle(const std::string& loadingScreen = {}) {
        TapButton(GameMainMenuBehaviour::PATH_BUTTON_BATTLE, loadingScreen);
        EXPECT_TRUE(Shown(kLoading)) << "the loading dialog opens with the press";
        ASSERT_TRUE(FramesUntil(
            [this] {
                GameplayBehaviour* battle = Battle();
                return battle != nullptr && battle->GameReady() && battle->PlayerHero() &&
                       battle->PlayerHero()->Ready();
            },
            10.0f))
            << "the battle scene did not start";
        EXPECT_EQ(world_.Time().TimeScale(), 1.0f);
        EXPECT_EQ(Battle()->WaveIndex(), 0);
        EXPECT_FALSE(Battle()->VictoryShown());
        EXPECT_FALSE(Battle()->DefeatShown());
    }
    // The clock runs and brings the first wave; the keyboard walks the hero.
    void ExpectTheBattleRuns() {
        const float clock = Battle()->TimePlayed();
        Simulate(10.5f);
        EXPECT_GT(Battle()->TimePlayed(), clock + 10.0f) << "the clock runs";
        EXPECT_EQ(Battle()->WaveIndex(), 1) << "the first wave came ten seconds in";
        EXPECT_GT(Battle()->Enemies()->ChildCount(), 0u);
        const float x = HeroX();
        Key(SDL_KEYDOWN, SDLK_d);
        Frames(20);
        Key(SDL_KEYUP, SDLK_d);
        EXPECT_GT(HeroX(), x + 0.2f) << "the hero walks: his controls are not blocked";
    }
    // A dialog's button leads back to the launcher, which opens on the selection screen.
    void BackToTheLauncher(const char* button, bool touch, const std::string& screen) {
        if (touch) {
            TouchButton(button);
        } else {
            TapButton(button);
        }
        ASSERT_TRUE(FramesUntil(
            [this] {
                return world_.FindFirst<GameMainMenuBehaviour>() != nullptr && Shown(kSelection) &&
                       !Shown(kLoading);
            },
            15.0f))
            << "the selection screen did not come back";
        EXPECT_EQ(Battle(), nullptr) << "the battle scene is gone";
        EXPECT_FALSE(Shown(GameMainMenuBehaviour::PATH_TITLE)) << "the title is not shown again";
        Frames(10, screen);
    }
};

TEST_F(LauncherBattleRoundTripTest, TitleToDefeatToVictoryAndBackEachTime) {
    Frames(240, "title");
    ASSERT_TRUE(Shown(GameMainMenuBehaviour::PATH_TITLE));
    TapButton(GameMainMenuBehaviour::PATH_BUTTON_START);
    ASSERT_TRUE(Shown(kSelection));
    Frames(30, "selection");

    // The first battle is lost twice: once restarted from the game-over dialog, then left.
    EnterBattle("loading");
    ExpectTheBattleRuns();
    Simulate(8.0f);  // the first wave walks into sight
    Frames(2, "battle");
    KillTheHero();
    Frames(5, "gameover");
    TapButton(kDefeatRestart);
    EXPECT_FALSE(Shown(kGameover)) << "the restart closes the dialog";
    EXPECT_FALSE(Battle()->DefeatShown());
    EXPECT_TRUE(Hero()->IsAlive());
    EXPECT_EQ(world_.Time().TimeScale(), 1.0f);
    EXPECT_EQ(Battle()->WaveIndex(), 0) << "the waves begin again";
    ExpectTheBattleRuns();
    KillTheHero();
    BackToTheLauncher(kDefeatHome, false, "back_from_defeat");

    // The second starts clean after a defeat and is won: every zombie the waves bring falls.
    EnterBattle();
    ExpectTheBattleRuns();
    Simulate(
        kBattleSeconds, [this] { StrikeEveryZombie(); },
        [this] { return Battle()->VictoryShown(); });
    ASSERT_TRUE(Battle()->VictoryShown())
        << "no victory after " << Battle()->TimePlayed() << " s, wave " << Battle()->WaveIndex();
    EXPECT_EQ(Battle()->WaveIndex(), 20);
    EXPECT_TRUE(Hero()->IsAlive());
    EXPECT_EQ(world_.Time().TimeScale(), 1.0f) << "the game runs on behind the victory";
    Frames(60, "victory");
    BackToTheLauncher(kVictoryHome, true, "back_from_victory");

    // And a third starts clean after a victory.
    EnterBattle();
    ExpectTheBattleRuns();

    // The screens differ where they should: the title's letters against the selection's,
    // the darkened battlefield behind the game-over dialog against the battle.
    const auto title = Screen("title");
    ASSERT_EQ(title.width, 1280);
    EXPECT_NE(title.At(320, 210), Screen("selection").At(320, 210));
    EXPECT_NE(Screen("battle").At(100, 600), Screen("gameover").At(100, 600));
}

}  // namespace
