/*
 * Checks the battle HUD and the tooltip box against node trees built in code, with no scene file.
 * The fixture creates the nodes by path, puts the HUD component on the root and runs one step; the
 * tests then call the HUD and read back label texts, active flags, rect sizes, the time scale and
 * the stick's block counter. Several tests are tables whose rows run one after another on the same
 * HUD, so a row starts from the state the row before it left. The tooltip test stands apart with a
 * world of its own and counts frames.
 */
#include "game/battle/HUDManagerBehaviour.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/battle/BuffBarBehaviour.h"
#include "game/battle/BuffItemBehaviour.h"
#include "game/battle/HUDBulletMgr.h"
#include "game/battle/HUDWeaponMgr.h"
#include "game/battle/TooltipBoxBehaviour.h"
#include "game/control/QuickControlBehaviour.h"

namespace {

using game::HUDManagerBehaviour;

// The HUD's node tree as the battle scene lays it out, built bare: labels, the hit-point fill,
// ten bullets with highlights, a gallery of `weapons`, buff icons and the two dialogs.
class HUDTest : public testing::Test {
protected:
    // The HUD component is added last, once its nodes and the stick exist, and the single step
    // lets it start up before a test calls it. Adding a node after that point would give the HUD a
    // tree that changed behind it.
    void SetUp() override {
        root = world.CreateObject("HUD");
        Node("DialogOverlay", false);
        Text("DialogOverlay/LabelVersion");
        Node("DialogGameover", false);
        Text("DialogGameover/LabelTime");
        Node("DialogVictory", false);
        Text("DialogVictory/LabelTime");
        Text("TopBar/CharacterUI/CharacterName");
        Text("TopBar/LabelTime");
        Text("TopBar/CharacterUI/HitpointBar/Number");
        // 600 is the width of a full bar, so the expected fill in the hit-point test is a share of
        // it. The height of 24 is there to show that only the width changes.
        Rect("TopBar/CharacterUI/HitpointBar/FillMask")->SetSizeDelta({600, 24});
        Text("TopBar/CharacterUI/AmmoInfo/Label");
        for (int i = 1; i <= 10; ++i) {
            Node(fmt::format("TopBar/CharacterUI/AmmoInfo/BulletBox/BulletItem_{}/Highlight", i));
        }
        // The gallery's width is the scroll distance per entry: the entry at index i is in view
        // when the content stands at x = -240 * i.
        Rect("TopBar/WeaponBar/WeaponGallery")->SetSizeDelta({240, 100});
        // A y other than zero, so that a scroll which resets the height instead of keeping it
        // would be noticed.
        Rect("TopBar/WeaponBar/WeaponGallery/Content")->SetAnchoredPosition({0, 7});
        // The order matters: "Shotgun" contains "Gun" in other case only, but stands before it,
        // and each index fixes an expected x in the gallery test (Pistol 0, Shotgun -240, Gun
        // -480, Machete -720).
        for (const char* name : {"Pistol", "Shotgun", "Gun", "Machete"}) {
            Node(std::string("TopBar/WeaponBar/WeaponGallery/Content/") + name);
        }
        engine::SceneObject* bar = Node("TopBar/CharacterUI/BuffBar");
        bar->AddComponent<game::BuffBarBehaviour>();
        poisonIcon = Icon("Poison", {"ST13", "ST12"});
        stunIcon = Icon("Stun", {"ST03"});
        bleedToo = Icon("AlsoBleed", {"ST12"});
        Node("SkillPane/ButtonReload");
        engine::SceneObject* stickNode = world.CreateObject("Stick");
        stick = stickNode->AddComponent<game::QuickControlBehaviour>();
        hud = root->AddComponent<HUDManagerBehaviour>();
        world.Step();
    }
    // Walks the path segment by segment, reusing a child that exists and creating one that does
    // not, so calls can share parents in any order. Only the last node gets the `active` flag:
    // adding "DialogOverlay/LabelVersion" after the hidden "DialogOverlay" leaves the overlay
    // hidden. Naming an existing node again does overwrite its flag.
    engine::SceneObject* Node(const std::string& path, bool active = true) {
        engine::SceneObject* at = root;
        size_t start = 0;
        while (start <= path.size()) {
            // Without a further slash find() gives npos, which the min turns into the end of the
            // path. For "A/B" the segments end at 1 and 3, then start becomes 4 and the loop
            // stops.
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            engine::SceneObject* next = at->FindChild(name);
            at = next != nullptr ? next : world.CreateObject(name, at);
            start = end + 1;
        }
        at->SetActive(active);
        return at;
    }
    engine::UIText* Text(const std::string& path) {
        return Node(path)->AddComponent<engine::UIText>();
    }
    engine::UIRect* Rect(const std::string& path) {
        return Node(path)->AddComponent<engine::UIRect>();
    }
    // Icons start hidden, so one that is active later was shown by the HUD. The ids are set before
    // the first step runs.
    game::BuffItemBehaviour* Icon(const char* name, std::vector<std::string> ids) {
        engine::SceneObject* icon = Node(std::string("TopBar/CharacterUI/BuffBar/") + name, false);
        auto* item = icon->AddComponent<game::BuffItemBehaviour>();
        item->supportedBuffIds = std::move(ids);
        return item;
    }
    // The path must name an existing node with a UIText, since neither lookup is checked for null.
    const std::string& TextAt(const std::string& path) const {
        return root->Find(path)->FindComponent<engine::UIText>()->Text();
    }
    // Reads the node's own flag, not its parents': a label inside a closed dialog still counts as
    // shown here.
    bool Shown(const std::string& path) const { return root->Find(path)->IsActiveSelf(); }
    float Scale() { return world.Time().TimeScale(); }

    engine::World world;
    engine::SceneObject* root = nullptr;
    HUDManagerBehaviour* hud = nullptr;
    game::QuickControlBehaviour* stick = nullptr;
    game::BuffItemBehaviour* poisonIcon = nullptr;
    game::BuffItemBehaviour* stunIcon = nullptr;
    game::BuffItemBehaviour* bleedToo = nullptr;
};

// The label drops the fraction, 75.9 to 75, while the fill keeps it: 75.9 / 120 * 600 = 379.5. A
// fill computed from the shown 75 would be 375.
TEST_F(HUDTest, HitPointsShowWholeNumbersAndAFillOfTheBarsWidth) {
    hud->DisplayHitPoint(75.9f, 120.0f);
    EXPECT_EQ(TextAt("TopBar/CharacterUI/HitpointBar/Number"), "75/120");
    const engine::Vec2 size = root->Find("TopBar/CharacterUI/HitpointBar/FillMask")
                                  ->FindComponent<engine::UIRect>()
                                  ->SizeDelta();
    EXPECT_FLOAT_EQ(size.x, 379.5f);
    EXPECT_FLOAT_EQ(size.y, 24.0f) << "the height is left alone";

    // A maximum of zero would make the fill's ratio 0 / 0; the label still has to read as plain
    // numbers.
    hud->DisplayHitPoint(0.0f, 0.0f);
    EXPECT_EQ(TextAt("TopBar/CharacterUI/HitpointBar/Number"), "0/0");
}

// The fixture gives this label no text, so whatever it holds was written during start-up. Checking
// only that it is not empty keeps the test valid when the version changes.
TEST_F(HUDTest, TheVersionLabelShowsTheApplicationsVersion) {
    EXPECT_FALSE(TextAt("DialogOverlay/LabelVersion").empty());
}

// Bullets: displays in sequence, each with the icons shown, the highlights and the label.
struct BulletStep {
    uint8_t current;
    uint8_t total;
    int icons;
    int highlighted;
    // The label appears for a total above ten only, yet its text is updated even while it is
    // hidden.
    bool labelShown;
    const char* label;
};

// The rows go down from 30 to 6, up to 10 and down to 0, so each display must also undo icons and
// highlights of the one before. 12 of 30 is capped to ten icons, all lit; 10 of 10 is the largest
// magazine shown without the number.
TEST_F(HUDTest, BulletsShowUpToTenIconsTheLoadedOnesLitAndTheNumberBeyondTen) {
    const BulletStep steps[] = {
        {12, 30, 10, 10, true, "12/30"},  {3, 6, 6, 3, false, "3/6"}, {0, 6, 6, 0, false, "0/6"},
        {10, 10, 10, 10, false, "10/10"}, {0, 0, 0, 0, false, "0/0"},
    };
    for (const BulletStep& s : steps) {
        hud->DisplayBullets(s.current, s.total);
        int icons = 0;
        int highlighted = 0;
        for (int i = 1; i <= 10; ++i) {
            const std::string item =
                fmt::format("TopBar/CharacterUI/AmmoInfo/BulletBox/BulletItem_{}", i);
            icons += Shown(item) ? 1 : 0;
            // A highlight counts only under a visible icon, because Shown ignores parents and a
            // flag left on below a hidden icon is not seen by the player.
            highlighted += Shown(item) && Shown(item + "/Highlight") ? 1 : 0;
        }
        // fmt prints uint8_t as a number, so the message reads "12/30" and not two characters.
        const std::string at = fmt::format("{}/{}", s.current, s.total);
        EXPECT_EQ(icons, s.icons) << at;
        EXPECT_EQ(highlighted, s.highlighted) << at;
        EXPECT_EQ(Shown("TopBar/CharacterUI/AmmoInfo/Label"), s.labelShown) << at;
        EXPECT_EQ(TextAt("TopBar/CharacterUI/AmmoInfo/Label"), s.label);
    }
}

struct GalleryCase {
    const char* weapon;
    float x;            // the content's position after the display, from 0
    const char* shown;  // the entry left in the gallery's window
};

// The rows build on each other: "Rifle" and the empty name expect -240 and "Shotgun" only because
// "Shot" ran just before. The other rows show that x is set from the entry's index and not added
// to the last position, as "Pistol" returns from -240 to exactly 0.
TEST_F(HUDTest, TheGalleryScrollsToTheExactNameFirstThenTheFirstContainingIt) {
    const GalleryCase cases[] = {
        {"Gun", -480.0f, "Gun"},  // "Gun" itself, not "Shotgun" before it
        {"Machete", -720.0f, "Machete"}, {"Shot", -240.0f, "Shotgun"},  // contained only
        {"Rifle", -240.0f, "Shotgun"},  // no match: stays where it was
        {"", -240.0f, "Shotgun"},       // the empty name matches nothing
        {"Pistol", 0.0f, "Pistol"},
    };
    engine::UIRect* content =
        root->Find("TopBar/WeaponBar/WeaponGallery/Content")->FindComponent<engine::UIRect>();
    for (const GalleryCase& c : cases) {
        hud->DisplayWeapon(c.weapon, true);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().x, c.x) << c.weapon;
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 7.0f) << c.weapon;
        // Exactly the expected entry may be active, so the one shown before must have been hidden
        // again.
        for (size_t k = 0; k < content->Owner()->ChildCount(); ++k) {
            const engine::SceneObject* entry = content->Owner()->Child(k);
            EXPECT_EQ(entry->IsActiveSelf(), entry->Name() == c.shown)
                << c.weapon << " " << entry->Name();
        }
    }
}

// The button starts active in the fixture, so the melee weapon goes first to prove that it is
// hidden, and the ranged one then proves that it comes back.
TEST_F(HUDTest, TheReloadButtonShowsForRangedWeaponsOnly) {
    hud->DisplayWeapon("Machete", false);
    EXPECT_FALSE(Shown("SkillPane/ButtonReload"));
    hud->DisplayWeapon("Pistol", true);
    EXPECT_TRUE(Shown("SkillPane/ButtonReload"));
}

// Buff icons: a sequence of toggles with what each icon shows afterwards.
struct BuffStep {
    const char* id;
    bool flag;
    bool poison;
    bool stun;
    bool bleed;
};

// Activity is a matter of which ids are on, not how often they were started: two starts of ST13
// are ended by one stop. The poison icon answers both ST13 and ST12, so after both are on, ending
// ST13 leaves it visible and only ending ST12 hides it.
TEST_F(HUDTest, AnIconShowsWhileAnyOfItsBuffsIsActiveHoweverOftenItIsRefreshed) {
    const BuffStep steps[] = {
        {"ST13", true, true, false, false},   {"ST13", true, true, false, false},  // refreshed
        {"ST13", false, false, false, false},  // one end hides it, refresh or not
        {"ST13", false, false, false, false},  // an unmatched end changes nothing
        {"ST13", true, true, false, false},    // and does not keep it hidden later
        {"ST12", true, true, false, true},     // two icons answer the bleed
        {"ST13", false, true, false, true},    // the bleed still holds the first
        {"ST03", true, true, true, true},     {"ST12", false, false, true, false},
        {"XX99", true, false, true, false},  // no icon for it
        {"ST03", false, false, false, false},
    };
    for (const BuffStep& s : steps) {
        hud->ToggleDisplayBuff(s.id, s.flag);
        const std::string at = fmt::format("{} {}", s.id, s.flag);
        EXPECT_EQ(poisonIcon->Owner()->IsActiveSelf(), s.poison) << at;
        EXPECT_EQ(stunIcon->Owner()->IsActiveSelf(), s.stun) << at;
        EXPECT_EQ(bleedToo->Owner()->IsActiveSelf(), s.bleed) << at;
    }
    EXPECT_TRUE(poisonIcon->IsBuffSupported("ST12"));
    EXPECT_FALSE(poisonIcon->IsBuffSupported("st12")) << "ids compare exactly";
}

// The pause, the overlay and the stick's block follow the number of open dialogs, going on at 0 to
// 1 and off at 1 to 0.
TEST_F(HUDTest, TheFirstDialogPausesAndBlocksTheStickAndTheLastOneUndoesIt) {
    engine::SceneObject* gameover = root->Find("DialogGameover");
    engine::SceneObject* victory = root->Find("DialogVictory");
    hud->HideDialog(gameover);
    EXPECT_EQ(hud->countOpenedDialogs, 0) << "hiding a closed dialog changes nothing";
    EXPECT_EQ(Scale(), 1.0f);

    hud->OpenDialog(gameover);
    hud->OpenDialog(gameover);
    EXPECT_EQ(hud->countOpenedDialogs, 1) << "opened twice counts once";
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(stick->disabledInputs, 1);
    EXPECT_TRUE(Shown("DialogOverlay"));

    hud->OpenDialog(victory);
    EXPECT_EQ(stick->disabledInputs, 1) << "only the first dialog blocks the stick";
    // The dialog opened first is closed first, so the pause must depend on the count and not on
    // which dialog started it.
    hud->HideDialog(gameover);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Shown("DialogOverlay"));
    hud->HideDialog(victory);
    EXPECT_EQ(hud->countOpenedDialogs, 0);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(stick->disabledInputs, 0);
    EXPECT_FALSE(Shown("DialogOverlay"));
}

TEST_F(HUDTest, GameOverPausesWhileVictoryKeepsTheGameRunningBehindIt) {
    hud->SetTime("01:05");
    EXPECT_EQ(TextAt("DialogGameover/LabelTime"), "01:05");
    EXPECT_EQ(TextAt("DialogVictory/LabelTime"), "01:05");

    hud->ToggleGameover(true);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(Shown("TopBar/LabelTime")) << "the dialog shows its own clock";
    hud->ToggleGameover(false);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Shown("TopBar/LabelTime"));

    // A victory counts as an open dialog and so blocks the stick, but time keeps its normal scale.
    hud->ToggleVictory(true);
    EXPECT_TRUE(Shown("DialogVictory"));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(stick->disabledInputs, 1) << "the stick stays blocked behind the victory";
    hud->ToggleVictory(false);
    EXPECT_EQ(stick->disabledInputs, 0);
}

// Only normal speed leads to slow motion; any other scale in the table, including the pause at 0
// and a faster 2, goes back to 1. The values are exact in binary, so they can be compared without
// a tolerance.
TEST_F(HUDTest, ASpeedSwitchTogglesSlowMotionAndEndsAPause) {
    const float cases[][2] = {{1.0f, 0.25f}, {0.25f, 1.0f}, {0.0f, 1.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        world.Time().SetTimeScale(c[0]);
        hud->ToggleSpeed();
        EXPECT_EQ(Scale(), c[1]) << "from " << c[0];
    }
}

TEST_F(HUDTest, ThePlayerNameReadsAndWritesItsLabel) {
    hud->SetPlayerName("Brak");
    EXPECT_EQ(hud->PlayerName(), "Brak");
}

TEST(TooltipBox, BothLabelsGainASpaceOnTheSecondFrameAfterShowing) {
    engine::World world;
    engine::SceneObject* box = world.CreateObject("Tooltip");
    // The inner call creates "Header" first, which makes the title a grandchild of the box while
    // the content is a direct child.
    auto* title = world.CreateObject("Title", world.CreateObject("Header", box))
                      ->AddComponent<engine::UIText>();
    auto* content = world.CreateObject("Content", box)->AddComponent<engine::UIText>();
    auto* tooltip = box->AddComponent<game::TooltipBoxBehaviour>();
    tooltip->Initialize();
    world.Step();
    tooltip->Show("Taunt", "Draws the zombies");
    // The first frame after Show must leave the texts alone; the next one appends the space, and
    // the one after that must not append another.
    world.Step();
    EXPECT_EQ(title->Text(), "Taunt");
    world.Step();
    EXPECT_EQ(title->Text(), "Taunt ");
    EXPECT_EQ(content->Text(), "Draws the zombies ");
    world.Step();
    EXPECT_EQ(title->Text(), "Taunt ") << "once only";
    tooltip->Hide();
    EXPECT_FALSE(box->IsActiveSelf());
}

}  // namespace
