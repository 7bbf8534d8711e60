#include <gtest/gtest.h>

#include "LauncherWindowFixture.h"

namespace {

// The launcher's screens played with mouse presses pushed into SDL's event queue.
using LauncherScreensTest = test_support::LauncherWindowFixture;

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

    // The loading dialog opens in the frame of the press; the battle itself is played in
    // LauncherBattleRoundTripTest.
    Tap(1070, 632, "loading_battle");  // BATTLE
    EXPECT_TRUE(Shown("UICanvas/DialogLoading"));

    // The screens differ where they should: the title's gold letters, the about panel.
    const auto title = Screen("title");
    const auto selection = Screen("selection");
    ASSERT_EQ(title.width, 1280);
    EXPECT_NE(title.At(320, 210), selection.At(320, 210));
}

}  // namespace
