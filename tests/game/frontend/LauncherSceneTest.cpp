/*
 * Drives the launcher scene frame by frame, with a null render backend and a null audio backend,
 * and checks what the player would see and hear of it: dialogs, labels, bars, tooltips and the
 * hero preview. The fixture builds the world, points the data folder at a temporary one and loads
 * the scene; its helpers then step time, press buttons and read texts by object path. Most
 * scenarios first run past the start-up loading, since the title's buttons are used only after it.
 * The session object carries loading progress and the running stopwatch from one scene to the
 * next, so several tests set or read it around a scene change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/app/WorldData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/LoadErrors.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/battle/TooltipBoxBehaviour.h"
#include "game/core/Logger.h"
#include "game/frontend/AboutUsHUDBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameLoadingHUDBehaviour.h"
#include "game/frontend/GameMainMenuBehaviour.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/LanguageTable.h"
#include "game/frontend/PlayerSettings.h"
#include "game/frontend/SceneLoadBehaviour.h"
#include "game/frontend/SelectionScreenBehaviour.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using game::GameLoadingHUDBehaviour;
using game::GameMainMenuBehaviour;
using game::GameSessionInformation;
using game::PlayerSettings;
using testing::HasSubstr;
using testing::Not;

// Seconds() divides by this value and the world is given the same one as its fixed step. The two
// must agree, or a request for 1.5 seconds would no longer be the 90 frames that the bar checks
// count on.
constexpr float kStep = 1.0f / 60.0f;

// The shipped launcher scene in a world with the game's systems, English texts, and settings
// in a folder of its own; every test starts as a first launch.
class LauncherSceneTest : public testing::Test {
protected:
    // The given assets reach only the scene data; the language table below comes from the default
    // assets, so a derived fixture may pass a reduced set and still have its texts.
    explicit LauncherSceneTest(engine::AssetFiles assets = engine::AssetFiles())
        : data_{world_, physics_.Layers(), std::move(assets), game::RegisterGameComponentTypes} {
        // The folder is redirected before the settings, the language and the scene are touched, so
        // that data paths looked up from here on lead into the temporary folder.
        engine::AppDataDir::SetOverride(temp_.Path());
        // The settings instance is shared beyond one test and the destructor leaves it alone, so a
        // ready flag set by an earlier test is taken back here. Otherwise the later check that
        // start-up sets it would prove nothing.
        PlayerSettings::Instance().SetReady(false);
        engine::LoadErrors errors;
        auto table = game::LanguageTable::Load(engine::AssetFiles(), "en", errors);
        // Install takes ownership, so it gets a copy of the loaded table on the heap. If loading
        // gave nothing, null is installed, which is also how the destructor removes a table.
        game::LanguageTable::Install(table ? std::make_unique<game::LanguageTable>(*table)
                                           : nullptr);
        world_.Time().SetFixedStep(kStep);
        LoadLauncher();
    }
    // Undoes the two process-wide settings of the constructor. This body runs before the members
    // are destroyed, so the world still exists here, and the temporary folder, declared first,
    // goes last.
    ~LauncherSceneTest() override {
        game::LanguageTable::Install(nullptr);
        engine::AppDataDir::SetOverride({});
    }

    // Built in one frame, brought to life in the next.
    void LoadLauncher() {
        world_.LoadScene("launcher");
        world_.Step();
        world_.Step();
    }
    // Rounds to whole frames instead of cutting off: 0.1 s divided by 1/60 s is 6 frames, but a
    // quotient a hair below 6 would be cut to 5, and the error would add up over repeated calls.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            world_.Step();
        }
    }
    engine::SceneObject* Find(const std::string& path) const { return world_.Find(path); }
    // False means either hidden by itself or a parent, or not in the scene at all.
    // SceneHoldsEveryNamedPath checks separately that the main paths exist, so that a false here
    // can be read as hidden.
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = Find(path);
        return o != nullptr && o->IsActiveInHierarchy();
    }
    // Presses the button through its component, without a pointer position. A failed ASSERT leaves
    // only this helper and not the calling test, so the path is put in the message to show which
    // press was missed.
    void Click(const std::string& path) {
        engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->FindComponent<engine::UIButton>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // The marker text makes a missing object or text component show up as a readable mismatch in
    // the caller's comparison.
    std::string TextOf(const std::string& path) const {
        const engine::SceneObject* o = Find(path);
        const auto* text = o != nullptr ? o->FindComponent<engine::UIText>() : nullptr;
        return text != nullptr ? text->Text() : "<none>";
    }
    // Looked up anew on each call, because LoadLauncher replaces the scene and a pointer kept from
    // before would belong to the old one. The dialog must exist, as the result of Find is used
    // directly.
    GameLoadingHUDBehaviour* Hud() const {
        return Find("UICanvas/DialogLoading")->FindComponent<GameLoadingHUDBehaviour>();
    }
    // The engine-log errors but the game log's own: the run-long game log keeps the file it
    // chose in the first test's folder, gone by now, and says so once when it next writes.
    std::vector<std::string> SceneErrors() const {
        std::vector<std::string> errors = log_.Errors();
        std::erase_if(errors, [](const std::string& e) { return e.starts_with("Game log:"); });
        return errors;
    }
    GameSessionInformation* Session() const { return GameSessionInformation::Instance(); }
    // Past the start-up run: the title is shown.
    void FinishStartUp() { Seconds(GameMainMenuBehaviour::FIRST_LOADING_SECONDS + 0.2f); }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The log capture comes before the world so that it hears the scene being built, the
    // backend outlives the render system that holds its address, and data_ needs both world_ and
    // physics_.
    testing_support::TempDir temp_;
    testing_support::LogCapture log_;
    engine::World world_{7};
    engine::NullRenderBackend backend_;
    engine::RenderSystem render_{world_, &backend_};
    engine::UISystem ui_{world_, render_};
    engine::PhysicsWorld2D physics_{world_};
    engine::AudioSystem audio_{world_, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data_;
    game::GameServices services_{world_};
};

// Checks existence, not visibility, for paths that other tests and helpers depend on. A renamed
// object is reported here by its path.
TEST_F(LauncherSceneTest, SceneHoldsEveryNamedPath) {
    for (const char* path :
         {"UICanvas/DialogStartup", "UICanvas/DialogStartup/ButtonStart",
          "UICanvas/DialogStartup/ButtonAbout", "UICanvas/DialogLoading/LabelLoading",
          "UICanvas/DialogLoading/LoadingBar/FillMask", "UICanvas/DialogAbout/ButtonClose",
          "UICanvas/DialogAbout/ContentViewer/Scrollbar",
          "UICanvas/SelectionScreen/ContentBox/ItemTooltip",
          "UICanvas/SelectionScreen/ContentBox/SkillTooltip",
          "UICanvas/SelectionScreen/ContentBox/CharacterPreview/Base/Skeleton",
          "UICanvas/SelectionScreen/ButtonBattle"}) {
        EXPECT_NE(Find(path), nullptr) << path;
    }
    // The constructor has already run two frames, so this covers errors from starting the
    // components as well as from reading the scene.
    EXPECT_THAT(SceneErrors(), testing::IsEmpty());
}

TEST_F(LauncherSceneTest, FirstLaunchFillsTheBarForThreeSecondsThenShowsTheTitle) {
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    Seconds(1.5f);
    // 1.5 s of 3 s is one half. The two frames run by the constructor can add at most 2/180, about
    // 0.011, which the tolerance of 0.02 takes in.
    EXPECT_NEAR(Hud()->FillAmount(), 0.5f, 0.02f);
    // A width of 300 at half fill means 600 for a full bar, so 12 is the same 2 percent tolerance
    // as above.
    EXPECT_NEAR(Hud()->BarRect()->SizeDelta().x, 300.0f, 12.0f);
    // Brings the total to 2.85 s, where 2.85 / 3 would be 0.95. That is past the cap but before
    // the end of loading, so the dialog is still there to be read.
    Seconds(1.35f);
    EXPECT_FLOAT_EQ(Hud()->FillAmount(), 0.9f) << "the bar never shows more than 90 %";
    FinishStartUp();
    EXPECT_FALSE(Shown("UICanvas/DialogLoading"));
    EXPECT_TRUE(Shown("UICanvas/DialogStartup"));
    EXPECT_TRUE(Session()->HasStartedUp());
    EXPECT_TRUE(PlayerSettings::Instance().Ready());
    EXPECT_GT(PlayerSettings::Instance().StartUpTime(), 0);
    EXPECT_THAT(game::Logger::Instance().Content(), HasSubstr("] Game startup time: "));
}

TEST_F(LauncherSceneTest, LoadingLabelCountsItsDotsEveryTenthOfASecond) {
    std::vector<std::string> seen;
    // The label goes through four states, so five samples one step apart meet each of them
    // whatever state the first sample falls on. The superset match ignores the order and the
    // repeated one.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.1f);
        seen.push_back(TextOf("UICanvas/DialogLoading/LabelLoading"));
    }
    EXPECT_THAT(seen, testing::IsSupersetOf({"LOADING.", "LOADING..", "LOADING...", "LOADING"}));
}

TEST_F(LauncherSceneTest, TitleThenSelectionThenLoadingTheBattle) {
    FinishStartUp();
    Click("UICanvas/DialogStartup/ButtonStart");
    EXPECT_FALSE(Shown("UICanvas/DialogStartup"));
    EXPECT_TRUE(Shown("UICanvas/SelectionScreen"));

    // Must be stored before the press, which takes the bar's total from it: 4500 ms become 4.5 s.
    // Whole-number division would give 4.
    PlayerSettings::Instance().SetLoadingTime(4500);
    Click("UICanvas/SelectionScreen/ButtonBattle");
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    EXPECT_FLOAT_EQ(Hud()->TotalTime(), 4.5f) << "4500 ms keep their half second";
    EXPECT_FLOAT_EQ(Session()->simulatedLoadingTime, 4.5f);
    EXPECT_TRUE(Session()->IsMeasuringLoading());
    const engine::SceneObject* loader = Find("DynamicObjects/Preload_action");
    EXPECT_NE(loader, nullptr);
    // No frame has passed since the first press, so the first loader is still present. A count of
    // one therefore shows that the second press added no other.
    Click("UICanvas/SelectionScreen/ButtonBattle");
    EXPECT_EQ(Find("DynamicObjects")->ChildCount(), 1u) << "a second press starts no second load";
}

// Until the battle scene exists its load fails: one line says why, the loading dialog closes
// and the selection screen works again.
// The shipped assets but the battle scene, copied to a folder of their own.
class LauncherWithoutBattleSceneTest : public LauncherSceneTest {
protected:
    // The copy is made while the base class is still waiting for its argument, which is allowed
    // only because CopyWithoutBattle is static and touches no member.
    LauncherWithoutBattleSceneTest() : LauncherSceneTest(engine::AssetFiles(CopyWithoutBattle())) {}

    static std::filesystem::path CopyWithoutBattle() {
        // One copy serves the whole run: the folder is a function static, and the scenes directory
        // inside it tells later calls that the copying is done.
        static testing_support::TempDir copy;
        const std::filesystem::path root = copy.Path();
        if (!std::filesystem::exists(root / "scenes")) {
            std::filesystem::copy(EIGHTLANES_SOURCE_ASSETS, root,
                                  std::filesystem::copy_options::recursive);
            std::filesystem::remove(root / "scenes" /
                                    (std::string(GameMainMenuBehaviour::BATTLE_SCENE) + ".json"));
        }
        return root;
    }
};

TEST_F(LauncherWithoutBattleSceneTest, MissingBattleSceneFailsCleanlyAndTheLauncherStaysUsable) {
    FinishStartUp();
    Click("UICanvas/DialogStartup/ButtonStart");
    // Drops what start-up logged, so that the single error counted below can only come from the
    // failing load.
    log_.Clear();
    Click("UICanvas/SelectionScreen/ButtonBattle");
    Seconds(0.2f);
    ASSERT_EQ(SceneErrors().size(), 1u);
    EXPECT_THAT(SceneErrors()[0], HasSubstr("Cannot load scene \"action\""));
    EXPECT_FALSE(Shown("UICanvas/DialogLoading"));
    EXPECT_EQ(Find("DynamicObjects/Preload_action"), nullptr);
    EXPECT_FALSE(Session()->IsMeasuringLoading());
    // Progress must be back at zero, because the session's value is where a new bar goes on from,
    // as the return from battle shows.
    EXPECT_FLOAT_EQ(Session()->loadingProgress, 0.0f);

    // The second press proves that the failure left nothing behind: the dialog opens again, and
    // the stopwatch starts without the complaint about one still running.
    Click("UICanvas/SelectionScreen/ButtonBattle");
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));
    EXPECT_THAT(game::Logger::Instance().Content(),
                Not(HasSubstr("Tried to start new loading stopwatch")));
}

TEST_F(LauncherSceneTest, WithoutAStoredLoadingTimeTheBattleBarRunsThreeSeconds) {
    FinishStartUp();
    Click("UICanvas/DialogStartup/ButtonStart");
    Click("UICanvas/SelectionScreen/ButtonBattle");
    // No loading time is stored in this test, in contrast to the one above with 4500 ms. A time of
    // 0 ms counts as never measured and gives the 3 s fallback, as
    // PlayerSettings::ToLoadingSeconds does.
    EXPECT_FLOAT_EQ(Hud()->TotalTime(), 3.0f);
}

// Entered again from a battle: the title is skipped and the bar goes on where it stood.
TEST_F(LauncherSceneTest, ReturnFromBattleContinuesTheBarAndMeasuresOnlyTheLoading) {
    FinishStartUp();
    // Puts the session in the state of a load under way: half of a 4 s loading done and the
    // stopwatch running. The values must be set before the scene is loaded, since the new bar
    // starts from them.
    Session()->loadingProgress = 0.5f;
    Session()->simulatedLoadingTime = 4.0f;
    Session()->StartLoadingTime();
    LoadLauncher();
    EXPECT_FALSE(Shown("UICanvas/DialogStartup"));
    // One frame of the new scene has run on from the stored half.
    EXPECT_NEAR(Hud()->FillAmount(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Hud()->TotalTime(), 4.0f);
    // 0.5 of 4 s is 2 s. The tolerance of 0.04 leaves room for two frames, which are 0.033 s.
    EXPECT_NEAR(Hud()->CurrentTime(), 2.0f, 0.04f);

    // The bar has 2 s left to run; the extra 0.2 s lets the dialog close.
    Seconds(2.2f);
    EXPECT_FALSE(Shown("UICanvas/DialogLoading"));
    EXPECT_FALSE(Session()->IsMeasuringLoading()) << "the stay in the menu is not loading";
    // Idle time in the menu, with the stopwatch stopped. The following press has to start a new
    // measurement, and would be refused with a log line if the old one were still running.
    Seconds(5.0f);
    Click("UICanvas/SelectionScreen/ButtonBattle");
    EXPECT_TRUE(Session()->IsMeasuringLoading());
    EXPECT_THAT(game::Logger::Instance().Content(),
                Not(HasSubstr("Tried to start new loading stopwatch")));
}

TEST_F(LauncherSceneTest, AboutBoxScrollsByItselfPausesAfterATouchAndCloses) {
    FinishStartUp();
    Click("UICanvas/DialogStartup/ButtonAbout");
    ASSERT_TRUE(Shown("UICanvas/DialogAbout"));
    auto* about = Find("UICanvas/DialogAbout")->FindComponent<game::AboutUsHUDBehaviour>();
    engine::UIScrollbar* bar = about->Scrollbar();
    // The scrollbar runs from 1 at the top down to 0 at the bottom.
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    EXPECT_THAT(TextOf("UICanvas/DialogAbout/ContentViewer/Content"),
                testing::StartsWith("EIGHT LANES"));

    Seconds(about->delayTime - 0.1f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f) << "still pausing";
    // Uses up the last 0.1 s of the pause and then half the scroll. Despite its name,
    // speedAutoScroll acts as the seconds for the way from 1 to 0, so half of it ends near 0.5.
    Seconds(0.1f + about->speedAutoScroll / 2);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.02f);
    EXPECT_GT(about->FirstShownLine(), 0u);

    bar->SetValue(0.8f);  // the player drags the bar
    // The full pause is set at once by the change of value, before any frame has run.
    EXPECT_FLOAT_EQ(about->TimeDelayAuto(), about->delayTime);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.8f);
    // Only 0.8 of the way is left, so this is longer than needed, and the surplus shows that the
    // value rests at 0 and does not wrap or go below it.
    Seconds(about->delayTime + about->speedAutoScroll);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "stops at the bottom";

    Click("UICanvas/DialogAbout/ButtonClose");
    EXPECT_FALSE(Shown("UICanvas/DialogAbout"));
    Click("UICanvas/DialogStartup/ButtonAbout");
    // The same scrollbar pointer is still good, as closing only hides the dialog and reopening
    // resets it.
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f) << "opens at the top again";
}

TEST_F(LauncherSceneTest, SelectionShowsOneTooltipAtATimeWithItsTexts) {
    FinishStartUp();
    Click("UICanvas/DialogStartup/ButtonStart");
    const std::string box = "UICanvas/SelectionScreen/ContentBox/";
    Click(box + "Skills/Skill_2");
    EXPECT_TRUE(Shown(box + "SkillTooltip"));
    EXPECT_EQ(TextOf(box + "SkillTooltip/Header/Title"), "Adrenaline Rush");
    // The long description is broken at spaces into lines that fit the box.
    const engine::SceneObject* content = Find(box + "SkillTooltip/Content");
    const float width = content->FindComponent<engine::UIRect>()->Size().x;
    const auto* text = content->FindComponent<engine::UIText>();
    EXPECT_THAT(text->Text(), HasSubstr("\n"));
    // Walks the text line by line. For "ab\ncd" the first round takes "ab" and removes three
    // characters with the break; the last line has no break after it, so the min keeps the removal
    // within the two that remain.
    std::string_view rest = text->Text();
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The measured width is in ems, so it is multiplied by the font size to compare with the
        // width of the box.
        EXPECT_LE(engine::TextLayout::LineWidthEm(line) * text->FontSize(), width) << line;
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    }
    Click(box + "Items/Item_2");
    // Opening one tooltip has to close the other; nothing in the test dismissed the skill tooltip.
    EXPECT_FALSE(Shown(box + "SkillTooltip"));
    EXPECT_TRUE(Shown(box + "ItemTooltip"));
    EXPECT_EQ(TextOf(box + "ItemTooltip/Header/Title"), "Grenade");
    EXPECT_THAT(TextOf(box + "ItemTooltip/Content"), HasSubstr("stuns"));
    Seconds(0.1f);
    EXPECT_EQ(TextOf(box + "ItemTooltip/Header/Title"), "Grenade ")
        << "a space makes the layout run again once the box is active";
    // The tooltip box carries a button of its own, and pressing it closes the box.
    Click(box + "ItemTooltip");
    EXPECT_FALSE(Shown(box + "ItemTooltip"));

    auto* screen =
        Find("UICanvas/SelectionScreen")->FindComponent<game::SelectionScreenBehaviour>();
    screen->ShowSkillTooltip(99);
    EXPECT_FALSE(Shown(box + "SkillTooltip")) << "an index past the list shows nothing";
}

TEST_F(LauncherSceneTest, CoolPosePlaysOnceThenIdles) {
    FinishStartUp();
    auto* screen =
        Find("UICanvas/SelectionScreen")->FindComponent<game::SelectionScreenBehaviour>();
    auto* animator = screen->Preview()->Owner()->FindComponent<engine::SkeletonAnimator>();
    screen->PlayCoolPose();
    // The playback object on track 0 is remembered, so comparing the pointer after the second
    // press tells a pose that goes on from one started afresh under the same name.
    const engine::TrackPlayback* first = animator->Tracks()->Current(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Animation()->Name(), "victory");
    screen->PlayCoolPose();
    EXPECT_EQ(animator->Tracks()->Current(0), first) << "a second press does not restart it";
    // The wait is taken from the animation's own duration, so the test follows a change of the
    // asset.
    Seconds(animator->Tracks()->Duration("victory") + 0.2f);
    EXPECT_EQ(animator->Tracks()->Current(0)->Animation()->Name(), "idle_1");
}

TEST_F(LauncherSceneTest, WideScreensMoveTheHeroPreviewRight) {
    struct Case {
        float w, h, x;
    };
    auto* screen =
        Find("UICanvas/SelectionScreen")->FindComponent<game::SelectionScreenBehaviour>();
    auto* rect = Find("UICanvas/SelectionScreen/ContentBox/CharacterPreview")
                     ->FindComponent<engine::UIRect>();
    auto* canvas = Find("UICanvas")->FindComponent<engine::UICanvas>();
    const float authoredX = rect->AnchoredPosition().x;
    const float authoredY = rect->AnchoredPosition().y;
    // 1920x1080 has a ratio of about 1.78 and keeps the authored place; 2400x1080 has about 2.22
    // and is moved to 266.
    for (const Case& c : {Case{1920, 1080, authoredX}, Case{2400, 1080, 266}}) {
        // The layout moves the rectangle itself, so each case starts again from the authored
        // position. The screen size must be set before ArrangeLayout, which works from it.
        rect->SetAnchoredPosition({authoredX, authoredY});
        canvas->SetScreenSize({c.w, c.h});
        screen->ArrangeLayout();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, authoredY);
    }
}

// A loader survives the scene change it causes, holds back its notification while the
// application is paused, tells its owner once, and removes itself after the activation.
TEST_F(LauncherSceneTest, SceneLoaderNotifiesOnceAfterAPauseAndRemovesItself) {
    FinishStartUp();
    game::SceneLoadBehaviour* loader = game::SceneLoadBehaviour::Preload("launcher");
    ASSERT_NE(loader, nullptr);
    // The reference turns false when the object is destroyed, which the last checks rely on. The
    // plain loader pointer could not tell.
    engine::Ref<engine::SceneObject> loaderObject(loader->Owner());
    EXPECT_EQ(loaderObject->Name(), "Preload_launcher");
    int done = 0;
    int paused = 0;
    loader->AddFinishHandler(loader, [&] { ++done; });
    loader->AddPausedhHandler(loader, [&] { ++paused; });
    loader->OnAppPaused(true);
    EXPECT_TRUE(loader->IsPaused());
    // Time enough for the load to finish, as the same 0.2 s after resuming delivers the
    // notification.
    Seconds(0.2f);
    EXPECT_EQ(done, 0) << "held while paused";
    loader->OnAppPaused(false);
    EXPECT_EQ(paused, 2) << "told on pausing and on resuming";
    Seconds(0.2f);
    EXPECT_EQ(done, 1);
    // Kept only to compare addresses; the object belongs to the scene about to be replaced and
    // must not be used after the activation.
    const engine::SceneObject* oldTitle = Find("UICanvas/DialogStartup");
    // Loading and activating are separate steps: the finish handler has run, but the old scene
    // stays until this call. The activation must not notify a second time.
    loader->activeLoadedScene();
    Seconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loaderObject) << "the loader is gone once the scene has activated";
    EXPECT_NE(Find("UICanvas/DialogStartup"), oldTitle) << "a new launcher scene runs";
}

}  // namespace
