/*
 * Presses the ability buttons of a control pane by touch and by mouse and checks which cast
 * requests come out. PaneWorld builds the pane, its buttons, the targeting overlay and a hero; a
 * test makes abilities, attaches them by slot, moves a finger or the mouse, and reads the requests
 * from the log. Each gesture helper runs a frame after its input, so press, drag and release are
 * handled one after the other. The remaining tests cover the cooldown mask, the charge label and a
 * pane with odd children.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "ControlFixture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "support/LogCapture.h"

namespace {

using control_test::ControlWorld;
using engine::Vec2;
using engine::Vec3;
using game::AbilityControlPaneBehaviour;
using game::AbilityItemBehaviour;
using game::ActorAbilityBehaviour;
using CastType = ActorAbilityBehaviour::CAST_TYPE;
using Request = AbilityControlPaneBehaviour::AbilityControlEventData;

// Adds no behaviour of its own, so the tests see what the base class does with charges and
// cooldowns.
class ProbeAbility : public ActorAbilityBehaviour {};

// Keeps a copy of each request in arrival order, so a test can inspect it after later frames have
// run.
struct RequestLog {
    std::vector<Request> requests;
    void On(const Request& r) { requests.push_back(r); }
};

// A pane of `buttons` buttons side by side from (700, 50), 100 across, each with its icon,
// cooldown mask and charge label, over a targeting overlay that covers the screen; the hero
// stands at (-5, 0) in the world (screen (280, 360)).
class PaneWorld : public ControlWorld {
public:
    AbilityControlPaneBehaviour* pane = nullptr;
    // items[i] is the behaviour on button i, in the order in which the pane finds its children.
    std::vector<AbilityItemBehaviour*> items;
    engine::SceneObject* overlay = nullptr;
    actor_test::FixtureActor* hero = nullptr;
    // The pane's handler is bound to the address of this member, so a PaneWorld has to stay where
    // it was constructed.
    RequestLog log;

    // Input mode comes first, then the hero, the overlay, the buttons and finally the pane, so
    // that the pane finds its children complete. With buttons = 0 the pane is left empty, for
    // tests that build their own.
    explicit PaneWorld(bool touch, int buttons = 2) {
        In().SetTouchSupported(touch);
        engine::SceneObject* heroNode = world.CreateObject("Hero");
        heroNode->SetLocalPosition({-5, 0, 0});
        hero = heroNode->AddComponent<actor_test::FixtureActor>();
        overlay = Rect("Overlay", canvas, {0, 0}, {1280, 720});
        // Both markers and the overlay start inactive, so a test that finds one active knows that
        // the pane turned it on.
        Rect("PointTarget", overlay, {0, 0}, {60, 60}, {0.5f, 0.5f})->SetActive(false);
        Rect("AreaTarget", overlay, {0, 0}, {120, 60}, {0.5f, 0.5f})->SetActive(false);
        overlay->SetActive(false);
        engine::SceneObject* row = Rect("SkillPane", canvas, {0, 0}, {1280, 200});
        for (int i = 0; i < buttons; ++i) {
            engine::SceneObject* b =
                Rect(("Button" + std::to_string(i)).c_str(), row,
                     {700.0f + 120.0f * static_cast<float>(i), 50}, {100, 100});
            b->AddComponent<engine::PointerTrigger>();
            Rect("Icon", b, {0, 0}, {100, 100})->AddComponent<engine::UIImage>();
            engine::SceneObject* mask = Rect("CooldownMask", b, {0, 0}, {100, 100});
            mask->AddComponent<engine::UIImage>()->SetFillMethod(
                engine::UIImage::FillMethod::RADIAL);
            mask->SetActive(false);
            engine::SceneObject* box = Rect("AmountBox", b, {60, 0}, {40, 30});
            Rect("Label", box, {0, 0}, {40, 30})->AddComponent<engine::UIText>();
            // The item goes on last, when the trigger, icon, mask and label of its button are
            // already in place.
            items.push_back(b->AddComponent<AbilityItemBehaviour>());
        }
        pane = row->AddComponent<AbilityControlPaneBehaviour>();
        // The overlay is handed over before the frame below, the first one the pane lives through.
        pane->paneTargetOverlay = overlay;
        Frame();
        pane->AddHandler(AbilityControlPaneBehaviour::Handler::Bind(&log, &RequestLog::On));
    }

    // Makes an ability owned by the hero but does not attach it; a test passes it to Attach in the
    // slot it wants. The cooldown length of 10 does not start a cooldown, so the ability is ready
    // unless the test sets timeEndCooldown.
    ProbeAbility* Ability(const char* id, CastType type, float castRange = 4) {
        auto* a = world.CreateObject(id)->AddComponent<ProbeAbility>();
        a->abilityId = id;
        a->castType = type;
        a->castRange = castRange;
        a->cooldown = 10;
        a->Construct(hero);
        return a;
    }
    // Centre of button i on the screen.
    static Vec2 ButtonAt(int i) { return {750.0f + 120.0f * static_cast<float>(i), 100}; }
    // World point under a screen point: 72 points per unit around (640, 360).
    static Vec2 ScreenOf(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }

    // Down, Move and Up follow the input mode chosen at construction: finger 1 on a touch screen,
    // otherwise the mouse pointer. The same test body can therefore run through both paths.
    void Down(Vec2 at) {
        if (In().TouchSupported()) {
            In().InjectTouchDown(1, at);
        } else {
            In().InjectPointerDown(at);
        }
        Frame();
    }
    void Move(Vec2 at) {
        if (In().TouchSupported()) {
            In().InjectTouchMove(1, at);
        } else {
            In().InjectPointerMove(at);
        }
        Frame();
    }
    void Up(Vec2 at) {
        if (In().TouchSupported()) {
            In().InjectTouchUp(1, at);
        } else {
            In().InjectPointerUp(at);
        }
        Frame();
    }
    // Gives one of the overlay's two markers by node name, whether it is active or not.
    engine::SceneObject* Marker(const char* name) const { return overlay->FindChild(name); }
};

// The parameter is the touch flag: true uses a finger and false the pointer.
class ButtonPaths : public testing::TestWithParam<bool> {};

TEST_P(ButtonPaths, AnInstantAbilityIsCastOnReleaseOnly) {
    PaneWorld w(GetParam());
    ActorAbilityBehaviour* heal = w.Ability("ItemHeal", CastType::INSTANT);
    ActorAbilityBehaviour* none[] = {heal};
    // The place in the array is the slot, so this ability lands on button 0.
    w.pane->Attach(none);
    w.Down(PaneWorld::ButtonAt(0));
    EXPECT_TRUE(w.log.requests.empty()) << "nothing on press";
    w.Up(PaneWorld::ButtonAt(0));
    ASSERT_EQ(w.log.requests.size(), 1u);
    EXPECT_EQ(w.log.requests[0].abilityId, "ItemHeal");
    EXPECT_EQ(w.log.requests[0].type, game::GameConstants::ABILITY_CAST_TYPE::INSTANT);
    EXPECT_FALSE(w.overlay->IsActiveSelf()) << "instant abilities never aim";
}

TEST_P(ButtonPaths, AGroundAbilityIsAimedWithinItsRangeAndCastAwayFromTheButton) {
    PaneWorld w(GetParam());
    // The empty first slot puts the grenade on button 1, which also checks that a null entry does
    // not shift the ones after it.
    ActorAbilityBehaviour* abis[] = {nullptr, w.Ability("ItemGrenade", CastType::GROUND_TARGET)};
    w.pane->Attach(abis);
    w.Down(PaneWorld::ButtonAt(1));
    EXPECT_TRUE(w.overlay->IsActiveSelf());
    EXPECT_FALSE(w.Marker("AreaTarget")->IsActiveSelf()) << "the marker waits for the drag";
    // The hero stands at (-5, 0), so this point is about 8.25 units away, beyond the range of 4.
    // The aim has to be pulled back along the line to the hero instead of being refused.
    w.Move(PaneWorld::ScreenOf({3, 2}));
    EXPECT_TRUE(w.Marker("AreaTarget")->IsActiveSelf());
    EXPECT_FALSE(w.Marker("PointTarget")->IsActiveSelf());
    // (-5, 0) + 4 x normalized((8, 2)) = (-1.12, 0.97).
    const Vec3 aimed = w.items[1]->targetLocation;
    EXPECT_NEAR(aimed.x, -5 + 4 * 8 / std::sqrt(68.0f), 1e-3f);
    EXPECT_NEAR(aimed.y, 4 * 2 / std::sqrt(68.0f), 1e-3f);
    const Vec2 marker = w.Marker("AreaTarget")->FindComponent<engine::UIRect>()->AnchoredPosition();
    // The marker has to sit on the shortened aim, not under the finger: (-1.12, 0.97) in the world
    // is about (559.4, 429.9) on the screen.
    const Vec2 expected = PaneWorld::ScreenOf(aimed.XY());
    EXPECT_NEAR(marker.x, expected.x, 1e-2f);
    EXPECT_NEAR(marker.y, expected.y, 1e-2f);

    // The offset from the hero is (1, 1), about 1.41 units, so no shortening applies.
    w.Move(PaneWorld::ScreenOf({-4, 1}));  // within range: the point itself
    EXPECT_NEAR(w.items[1]->targetLocation.x, -4, 1e-3f);
    w.Up(PaneWorld::ScreenOf({-4, 1}));
    ASSERT_EQ(w.log.requests.size(), 1u);
    // A ground-targeted ability is reported to listeners as an AREA cast.
    EXPECT_EQ(w.log.requests[0].type, game::GameConstants::ABILITY_CAST_TYPE::AREA);
    EXPECT_NEAR(w.log.requests[0].targetLocation.y, 1, 1e-3f);
    EXPECT_FALSE(w.overlay->IsActiveSelf());
    EXPECT_FALSE(w.Marker("AreaTarget")->IsActiveSelf());
}

TEST_P(ButtonPaths, ReleasingAnAimOverTheButtonCancelsIt) {
    PaneWorld w(GetParam());
    ActorAbilityBehaviour* abis[] = {w.Ability("ItemGrenade", CastType::GROUND_TARGET)};
    w.pane->Attach(abis);
    w.Down(PaneWorld::ButtonAt(0));
    // The aim first leaves the button, so the test covers a drag that comes back and not a simple
    // tap.
    w.Move(PaneWorld::ScreenOf({0, 0}));
    // Button 0 spans x from 700 to 800, so (760, 100) is off its centre but still over it.
    w.Move(PaneWorld::ButtonAt(0) + Vec2{10, 0});
    w.Up(PaneWorld::ButtonAt(0) + Vec2{10, 0});
    EXPECT_TRUE(w.log.requests.empty());
    EXPECT_FALSE(w.overlay->IsActiveSelf());
}

TEST_P(ButtonPaths, AUnitTargetedAbilityShowsItsMarkerButNeverCasts) {
    PaneWorld w(GetParam());
    ActorAbilityBehaviour* abis[] = {w.Ability("Repair", CastType::UNIT_TARGET)};
    w.pane->Attach(abis);
    w.Down(PaneWorld::ButtonAt(0));
    w.Move(PaneWorld::ScreenOf({-3, 0}));
    EXPECT_TRUE(w.Marker("PointTarget")->IsActiveSelf());
    // The release is at screen (424, 360), far from the button, so the missing request cannot be
    // put down to the cancel rule.
    w.Up(PaneWorld::ScreenOf({-3, 0}));
    EXPECT_TRUE(w.log.requests.empty());
    EXPECT_FALSE(w.Marker("PointTarget")->IsActiveSelf());
}

TEST_P(ButtonPaths, ACoolingOrEmptyAbilityIgnoresPresses) {
    PaneWorld w(GetParam());
    ProbeAbility* cooling = w.Ability("Skill01", CastType::INSTANT);
    // timeEndCooldown holds the seconds left, so 5 keeps this ability cooling through the whole
    // test.
    cooling->timeEndCooldown = 5;
    ProbeAbility* empty = w.Ability("ItemHeal", CastType::INSTANT);
    // A maximum above zero makes the ability use charges; with none left it has to refuse even
    // though no cooldown is running.
    empty->maximumCharges = 3;
    empty->currentCharges = 0;
    ActorAbilityBehaviour* abis[] = {cooling, empty};
    w.pane->Attach(abis);
    // Each press is followed by a release, because an instant ability casts on the release and a
    // press alone would prove nothing.
    for (int i = 0; i < 2; ++i) {
        w.Down(PaneWorld::ButtonAt(i));
        w.Up(PaneWorld::ButtonAt(i));
    }
    EXPECT_TRUE(w.log.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(TouchAndPointer, ButtonPaths, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             // The text becomes part of the test name, where gtest accepts only
                             // letters, digits and underscores.
                             return p.param ? "touch" : "pointer";
                         });

TEST(ButtonTouch, APausedGameStillCastsAndACancelledTouchCastsNothing) {
    PaneWorld w(true);
    ActorAbilityBehaviour* abis[] = {w.Ability("ItemHeal", CastType::INSTANT),
                                     w.Ability("ItemGrenade", CastType::GROUND_TARGET)};
    w.pane->Attach(abis);
    // A time scale of 0 stops game time but not the frames, and the buttons have to go on reading
    // input in them.
    w.world.Time().SetTimeScale(0.0f);
    w.Down(PaneWorld::ButtonAt(0));
    w.Up(PaneWorld::ButtonAt(0));
    EXPECT_EQ(w.log.requests.size(), 1u);

    // The touch calls are made directly because the helpers use finger 1 and have no cancel.
    w.In().InjectTouchDown(2, PaneWorld::ButtonAt(1));
    w.Frame();
    w.In().InjectTouchMove(2, PaneWorld::ScreenOf({-4, 0}));
    w.Frame();
    // The finger is at world (-4, 0), within range and away from the button, where an ordinary
    // release would have cast the grenade.
    w.In().InjectTouchCancel(2);
    w.Frame();
    EXPECT_EQ(w.log.requests.size(), 1u) << "an interrupted aim is not a cast";
    EXPECT_FALSE(w.overlay->IsActiveSelf());
    // -1 means that no finger holds the button, so the next press can claim it.
    EXPECT_EQ(w.items[1]->operatingFingerId, -1);
}

TEST(ButtonTouch, TwoFingersCastTwoAbilitiesAtOnce) {
    PaneWorld w(true);
    ActorAbilityBehaviour* abis[] = {w.Ability("Skill01", CastType::INSTANT),
                                     w.Ability("Skill02", CastType::INSTANT)};
    w.pane->Attach(abis);
    w.In().InjectTouchDown(1, PaneWorld::ButtonAt(0));
    w.In().InjectTouchDown(2, PaneWorld::ButtonAt(1));
    w.Frame();
    // The fingers lift in the opposite order to their presses and within one frame. Only the
    // number of requests is checked, so the order in which the two casts arrive is left open.
    w.In().InjectTouchUp(2, PaneWorld::ButtonAt(1));
    w.In().InjectTouchUp(1, PaneWorld::ButtonAt(0));
    w.Frame();
    ASSERT_EQ(w.log.requests.size(), 2u);
}

// One state of an ability and the mask it should give. The fill is compared only when the mask is
// expected to show, so its value in a hidden case has no effect.
struct MaskCase {
    const char* name;
    float cooldown;
    float remaining;
    uint8_t maximumCharges;
    uint8_t currentCharges;
    bool shown;
    float fill;
};

// gtest finds this overload through the type's namespace and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class CooldownMask : public testing::TestWithParam<MaskCase> {};

TEST_P(CooldownMask, ShowsTheRemainingShareWhileTheAbilityCannotBeUsed) {
    const MaskCase& c = GetParam();
    PaneWorld w(true, 1);
    ProbeAbility* a = w.Ability("Skill01", CastType::INSTANT);
    a->cooldown = c.cooldown;
    a->maximumCharges = c.maximumCharges;
    a->currentCharges = c.currentCharges;
    ActorAbilityBehaviour* abis[] = {a};
    w.pane->Attach(abis);
    a->SetEnabled(false);  // its timers hold still
    // Set after the ability is disabled, so the frame below updates the button but does not count
    // the value down.
    a->timeEndCooldown = c.remaining;
    w.Frame();
    const engine::UIImage* mask = w.items[0]->imgCooldown.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Owner()->IsActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_NEAR(mask->FillAmount(), c.fill, 1e-3f);
    }
}

// The fill is the time left over the full cooldown: 2.5 / 10 = 0.25. Without charges the mask
// shows even when no time is left, with a fill of 0 / 10 = 0. A cooldown of 0 allows no such
// division, and there the mask is full.
INSTANTIATE_TEST_SUITE_P(
    Cases, CooldownMask,
    testing::Values(MaskCase{"a quarter of the cooldown left", 10, 2.5f, 0, 0, true, 0.25f},
                    MaskCase{"ready", 10, 0, 0, 0, false, 0},
                    MaskCase{"no charge left", 10, 0, 3, 0, true, 0},
                    MaskCase{"no charge and no cooldown shows full", 0, 0, 2, 0, true, 1}));

TEST(ChargeLabel, ShowsCurrentThenWhiteSlashAndMaximum) {
    EXPECT_EQ(AbilityItemBehaviour::ChargeText(1, 2), "1<color=#FFFFFF>/2</color>");
    PaneWorld w(true, 1);
    ProbeAbility* heal = w.Ability("ItemHeal", CastType::INSTANT);
    heal->maximumCharges = 3;
    heal->currentCharges = 2;
    ActorAbilityBehaviour* abis[] = {heal};
    w.pane->Attach(abis);
    const engine::UIText* label = w.items[0]->labelCharge.Get();
    // No frame has run since Attach, so attaching itself must write the label; the change to 1
    // below is picked up by the next frame.
    EXPECT_EQ(label->Text(), "2<color=#FFFFFF>/3</color>");
    heal->currentCharges = 1;
    w.Frame();
    EXPECT_EQ(label->Text(), "1<color=#FFFFFF>/3</color>");
    // Text keeps the colour tags, while ShownText gives what the player reads.
    EXPECT_EQ(label->ShownText(), "1/3");
}

TEST(PaneAttach, SkipsMissingButtonsAndAbilitiesAndIgnoresExtraOnes) {
    // Capturing starts before any pane exists, so that the errors a pane logs when it starts are
    // caught.
    testing_support::LogCapture logs;
    PaneWorld w(true, 0);
    // A pane of eight children: a plain one without a button, then seven buttons.
    engine::SceneObject* row = w.Rect("OtherPane", w.canvas, {0, 0}, {1280, 200});
    // This child takes slot 0 although it has no button, which moves each button one slot up:
    // buttons[0] is in slot 1.
    w.world.CreateObject("Decoration", row);
    std::vector<AbilityItemBehaviour*> buttons;
    for (int i = 0; i < 7; ++i) {
        engine::SceneObject* b = w.Rect("B", row, {0, 0}, {10, 10});
        buttons.push_back(b->AddComponent<AbilityItemBehaviour>());
    }
    auto* pane = row->AddComponent<AbilityControlPaneBehaviour>();
    w.Frame();
    const auto errors = logs.Errors();
    // Exactly two errors also shows that the empty pane of the PaneWorld logs none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("8 buttons; only the first 7"), std::string::npos);
    EXPECT_NE(errors[1].find("the child Decoration has no AbilityItemBehaviour"),
              std::string::npos);

    std::vector<ActorAbilityBehaviour*> abis;
    for (int i = 0; i < 9; ++i) {  // more abilities than slots, one missing
        // The abilities share one id, so the checks below compare pointers to tell them apart.
        abis.push_back(i == 2 ? nullptr : w.Ability("A", CastType::INSTANT));
    }
    // Slot i receives entry i. Entry 0 meets the child without a button, the null entry 2 meets
    // buttons[1], and entries 7 and 8 lie beyond the seven slots and are ignored.
    pane->Attach(abis);
    EXPECT_EQ(buttons[0]->ability.Get(), abis[1]) << "slot 1 holds the first button";
    EXPECT_EQ(buttons[1]->ability.Get(), nullptr) << "a missing ability leaves its button empty";
    EXPECT_EQ(buttons[5]->ability.Get(), abis[6]);
    EXPECT_EQ(buttons[6]->ability.Get(), nullptr) << "the eighth child has no slot";
}

}  // namespace
