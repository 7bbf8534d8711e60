/*
 * Injects keys, controller axes, touches and pointer positions, and compares the events they
 * raise, written as text, with the expected lines. DeviceWorld joins a stick and a two-button
 * ability pane to a ControlLog and a RequestLog. A test injects input, steps frames so that the
 * behaviours act on it, then takes a log, which also empties it for the next check. The tests of
 * ControlKeyMap need no world: they inject into a bare Input and call Advance in place of a frame.
 */
#include "game/control/DeviceControlBehaviour.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "ControlFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/ControlKeyMap.h"
#include "game/control/QuickControlBehaviour.h"

namespace {

using control_test::ControlLog;
using control_test::ControlWorld;
using engine::Key;
using engine::PadAxis;
using engine::Vec2;
using game::AbilityControlPaneBehaviour;
using game::ActorAbilityBehaviour;
using CastType = ActorAbilityBehaviour::CAST_TYPE;
using Request = AbilityControlPaneBehaviour::AbilityControlEventData;

// Adds nothing to the base class; the tests set its inherited fields and read back only what was
// requested of it.
class ProbeAbility : public ActorAbilityBehaviour {};

// Writes every cast request as text: "Heal INSTANT", "Grenade AREA -1.00 0.00".
struct RequestLog {
    std::vector<std::string> lines;
    // Any type other than AREA is written as INSTANT, so this log cannot tell a target request
    // from an instant one.
    void On(const Request& r) {
        if (r.type == game::GameConstants::ABILITY_CAST_TYPE::AREA) {
            // Two decimals absorb the rounding of the step from screen to world, but a tiny
            // negative coordinate would print as -0.00 and fail a comparison with 0.00.
            lines.push_back(fmt::format("{} AREA {:.2f} {:.2f}", r.abilityId, r.targetLocation.x,
                                        r.targetLocation.y));
        } else {
            lines.push_back(r.abilityId + " INSTANT");
        }
    }
    // Moves the lines out and leaves the log empty, so the next check sees only what was raised
    // since this call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The battle controls without a hero's manager: the stick with its jump button, a pane of
// two buttons ("Heal", instant; "Grenade", aimed at the ground within 4 units) over the
// overlay, and the keyboard and controller on a player object. The caster stands at the
// world's origin (screen (640, 360), 72 points a unit).
class DeviceWorld : public ControlWorld {
public:
    game::QuickControlBehaviour* stick = nullptr;
    AbilityControlPaneBehaviour* pane = nullptr;
    game::DeviceControlBehaviour* device = nullptr;
    engine::UIButton* jump = nullptr;
    ControlLog controls;
    RequestLog requests;

    DeviceWorld() {
        In().SetTouchSupported(true);
        engine::SceneObject* area = Rect("Stick", canvas, {0, 0}, {600, 600});
        // The pivot is the centre, so the middle of the base lies at (250, 250) on the screen, the
        // point where the finger test touches it.
        engine::SceneObject* base = Rect("Base", area, {250, 250}, {200, 200}, {0.5f, 0.5f});
        Rect("Stick", base, {0, 0}, {80, 80}, {0.5f, 0.5f});
        engine::SceneObject* jumpNode = Rect("ButtonJump", area, {450, 50}, {100, 100});
        jumpNode->AddComponent<engine::UIImage>();
        jump = jumpNode->AddComponent<engine::UIButton>();
        stick = area->AddComponent<game::QuickControlBehaviour>();
        engine::SceneObject* overlay = Rect("Overlay", canvas, {0, 0}, {1280, 720});
        Rect("PointTarget", overlay, {0, 0}, {60, 60}, {0.5f, 0.5f})->SetActive(false);
        Rect("AreaTarget", overlay, {0, 0}, {120, 60}, {0.5f, 0.5f})->SetActive(false);
        // The overlay starts hidden, so a later true from OverlayShown has to come from an aim
        // opening it.
        overlay->SetActive(false);
        engine::SceneObject* row = Rect("SkillPane", canvas, {0, 0}, {1280, 200});
        std::vector<game::AbilityItemBehaviour*> items;
        // The first button spans x 700 to 800 and the second 820 to 920. The row is 200 high, so
        // the click at y 360 that ends an aim lands above both.
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* b =
                Rect(fmt::format("Button{}", i).c_str(), row,
                     {700.0f + 120.0f * static_cast<float>(i), 50}, {100, 100});
            Rect("Icon", b, {0, 0}, {100, 100})->AddComponent<engine::UIImage>();
            items.push_back(b->AddComponent<game::AbilityItemBehaviour>());
        }
        pane = row->AddComponent<AbilityControlPaneBehaviour>();
        pane->paneTargetOverlay = overlay;
        device = world.CreateObject("Player1")->AddComponent<game::DeviceControlBehaviour>();
        engine::SceneObject* heroNode = world.CreateObject("Hero");
        auto* hero = heroNode->AddComponent<actor_test::FixtureActor>();
        // One step runs with the behaviours in place before the abilities are constructed and
        // attached.
        Frame();
        heal = Ability("Heal", CastType::INSTANT, hero);
        grenade = Ability("Grenade", CastType::GROUND_TARGET, hero);
        ActorAbilityBehaviour* abis[] = {heal, grenade};
        // The order of the array is the order of the slots: Heal takes slot 0 (key 1, pad B) and
        // Grenade slot 1 (key 2, pad Y). Swapping them would break the tests that cast by key.
        pane->Attach(abis);
        // The logs are bound last, so whatever the setup itself raises is not recorded.
        stick->AddHandler(game::QuickControlBehaviour::Handler::Bind(&controls, &ControlLog::On));
        pane->AddHandler(AbilityControlPaneBehaviour::Handler::Bind(&requests, &RequestLog::On));
    }
    // Makes an ability on an object of its own and fills in its fields before Construct ties it to
    // the caster. The range of 4 is the limit that the aiming tests expect the target point to be
    // held to.
    ProbeAbility* Ability(const char* id, CastType type, game::ActorBehaviour* caster) {
        auto* a = world.CreateObject(id)->AddComponent<ProbeAbility>();
        a->abilityId = id;
        a->castType = type;
        a->castRange = 4;
        a->cooldown = 10;
        a->Construct(caster);
        return a;
    }
    // The keys all go down before the one frame is stepped, so a chord arrives as a single change
    // rather than one key after another.
    void Press(std::initializer_list<Key> keys) {
        for (Key k : keys) {
            In().InjectKeyDown(k);
        }
        Frame();
    }
    void Release(std::initializer_list<Key> keys) {
        for (Key k : keys) {
            In().InjectKeyUp(k);
        }
        Frame();
    }
    // Takes two frames, one with the key down and one after its release, so two taps in a row
    // count as two separate presses.
    void Tap(Key key) {
        Press({key});
        Release({key});
    }
    // Reads the overlay's own flag, whatever the state of its parents.
    bool OverlayShown() { return world.Find("Canvas/Overlay")->IsActiveSelf(); }

    ProbeAbility* heal = nullptr;
    ProbeAbility* grenade = nullptr;
};

// Held keys, the walk they raise, then the Stop of their release.
struct WalkCase {
    const char* name;
    std::vector<Key> keys;
    const char* move;  // "" when the keys ask for no walk
};

class KeyWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(KeyWalk, HeldKeysMoveTheStickAndTheirReleaseStopsIt) {
    const WalkCase& c = GetParam();
    DeviceWorld w;
    for (Key k : c.keys) {
        w.In().InjectKeyDown(k);
    }
    // The second frame holds the same keys and must add no line, which shows that a walk is raised
    // on a change and not on every frame.
    w.Frame(2);
    const std::string move = c.move;
    if (move.empty()) {
        EXPECT_TRUE(w.controls.Take().empty());
    } else {
        EXPECT_EQ(w.controls.Take(), std::vector<std::string>{move}) << "raised once while held";
    }
    for (Key k : c.keys) {
        w.In().InjectKeyUp(k);
    }
    w.Frame(2);
    // Keys that cancel each other never began a walk, so their release must not raise a Stop
    // either.
    EXPECT_EQ(w.controls.Take(),
              move.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Stop"});
}

// Angles are in radians, anticlockwise from the right, and run from 0 up to a full turn: down is
// 4.7124 (three quarters of a turn), not -1.5708. The strength stays 1 on diagonals, so Up with
// Right gives 0.7854 at 1.0000 and not at 1.4142.
INSTANTIATE_TEST_SUITE_P(
    DeviceControl, KeyWalk,
    testing::Values(WalkCase{"Right", {Key::RIGHT}, "Move 0.0000 1.0000"},
                    WalkCase{"D", {Key::D}, "Move 0.0000 1.0000"},
                    WalkCase{"Up", {Key::W}, "Move 1.5708 1.0000"},
                    WalkCase{"Left", {Key::A}, "Move 3.1416 1.0000"},
                    WalkCase{"Down", {Key::DOWN}, "Move 4.7124 1.0000"},
                    WalkCase{"UpRight", {Key::UP, Key::RIGHT}, "Move 0.7854 1.0000"},
                    WalkCase{"UpLeft", {Key::W, Key::A}, "Move 2.3562 1.0000"},
                    WalkCase{"DownLeft", {Key::S, Key::LEFT}, "Move 3.9270 1.0000"},
                    WalkCase{"DownRight", {Key::S, Key::D}, "Move 5.4978 1.0000"},
                    WalkCase{"ArrowAndLetterTogether", {Key::RIGHT, Key::D}, "Move 0.0000 1.0000"},
                    WalkCase{"OppositesCancel", {Key::LEFT, Key::RIGHT}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Each call steps one frame, giving right, then both keys (a quarter of pi), then up alone.
// Letting go of one key while another is held is a turn, so no Stop may appear between the lines.
TEST(DeviceControl, TurningWhileWalkingRaisesTheNewDirectionWithoutAStop) {
    DeviceWorld w;
    w.Press({Key::RIGHT});
    w.Press({Key::UP});
    w.Release({Key::RIGHT});
    EXPECT_EQ(w.controls.Take(),
              (std::vector<std::string>{"Move 0.0000 1.0000", "Move 0.7854 1.0000",
                                        "Move 1.5708 1.0000"}));
}

// Controller stick positions and what they raise.
struct PadCase {
    const char* name;
    Vec2 stick;
    const char* move;
};

class PadWalk : public testing::TestWithParam<PadCase> {};

TEST_P(PadWalk, TheLeftStickWalksPastItsDeadZoneAtItsStrength) {
    const PadCase& c = GetParam();
    DeviceWorld w;
    w.In().InjectPadCount(1);
    w.In().InjectPadAxis(PadAxis::LEFT_X, c.stick.x);
    w.In().InjectPadAxis(PadAxis::LEFT_Y, c.stick.y);
    w.Frame();
    const std::string move = c.move;
    EXPECT_EQ(w.controls.Take(),
              move.empty() ? std::vector<std::string>{} : std::vector<std::string>{move});
    // The axes keep their injected values here, so the Stop comes from the missing controller and
    // not from a centred stick.
    w.In().InjectPadCount(0);  // pulled out: the walk ends
    w.Frame();
    EXPECT_EQ(w.controls.Take(),
              move.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Stop"});
}

// A stick at (0.2, 0.1) is about 0.22 from its centre and raises nothing, while 0.26 walks, so the
// edge lies between them. The strength is not rescaled from that edge: 0.26 is raised as 0.2600.
INSTANTIATE_TEST_SUITE_P(
    DeviceControl, PadWalk,
    testing::Values(PadCase{"InsideTheDeadZone", {0.2f, 0.1f}, ""},
                    PadCase{"HalfRight", {0.5f, 0.0f}, "Move 0.0000 0.5000"},
                    PadCase{"FullUpLeft", {-0.7071f, 0.7071f}, "Move 2.3562 1.0000"},
                    PadCase{"FullDown", {0.0f, -1.0f}, "Move 4.7124 1.0000"},
                    PadCase{"JustPastTheDeadZone", {0.0f, 0.26f}, "Move 1.5708 0.2600"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DeviceControl, AFingerOnTheStickOrADisabledStickKeepsTheKeysOut) {
    DeviceWorld w;
    w.In().InjectTouchDown(1, {250, 250});
    // The finger gets a frame of its own, so it already holds the stick when the key goes down.
    w.Frame();
    w.Press({Key::RIGHT});
    EXPECT_TRUE(w.controls.Take().empty()) << "the finger holds the stick";
    w.In().InjectTouchUp(1, {250, 250});
    w.Release({Key::RIGHT});
    // What the shared release of finger and key raises is not part of this test; it is dropped so
    // that the next check starts from an empty log.
    w.controls.Take();

    // With the stick disabled neither the press nor the release may leave a line, not even a Stop.
    w.stick->DisableInput(true);
    w.Press({Key::LEFT});
    w.Release({Key::LEFT});
    EXPECT_TRUE(w.controls.Take().empty());
}

TEST(DeviceControl, SpaceJumpsOnlyWhileTheJumpButtonIsUsable) {
    DeviceWorld w;
    w.stick->ToggleJump(false);
    w.Tap(Key::SPACE);
    EXPECT_TRUE(w.controls.Take().empty());
    w.stick->ToggleJump(true);
    w.Tap(Key::SPACE);
    w.Tap(Key::PAD_A);
    // One line for each tap: the space bar and pad A both jump, and their releases add nothing.
    EXPECT_EQ(w.controls.Take(), (std::vector<std::string>{"Jump", "Jump"}));
}

TEST(DeviceControl, ANumberKeyCastsItsInstantButtonAndRespectsTheCooldown) {
    DeviceWorld w;
    w.Tap(Key::NUM_1);
    EXPECT_EQ(w.requests.Take(), std::vector<std::string>{"Heal INSTANT"});
    // The request only reaches the log and nothing casts the ability, so the cooldown is set by
    // hand. The taps that follow end at 0.9 s of world time (nine frames of 0.1 s), well before 5.
    w.heal->timeEndCooldown = 5.0f;
    w.Tap(Key::NUM_1);
    // Pad B names the same slot as key 1, so the cooldown must hold it back too.
    w.Tap(Key::PAD_B);
    EXPECT_TRUE(w.requests.Take().empty());
    w.Tap(Key::NUM_7);  // no button in that slot
    EXPECT_TRUE(w.requests.Take().empty());
}

// An aimed button from the keyboard: the key aims at the pointer (held to the cast range),
// the aim follows the pointer, and the ending decides.
struct AimCase {
    const char* name;
    int ending;  // 0: the key again, 1: a click, 2: Esc, 3: another ability key
    std::vector<std::string> requests;
};

class KeyAim : public testing::TestWithParam<AimCase> {};

TEST_P(KeyAim, TheKeyAimsAtThePointerAndTheEndingCastsOrCancels) {
    const AimCase& c = GetParam();
    DeviceWorld w;
    w.In().InjectHover({640 + 72 * 2, 360});  // (2, 0) in the world
    w.Tap(Key::NUM_2);
    EXPECT_TRUE(w.OverlayShown());
    EXPECT_TRUE(w.requests.Take().empty()) << "the first press only aims";
    // The pointer moves on after the aim began at (2, 0). A cast at 4.00 therefore proves two
    // things: the aim followed the pointer, and 8 was cut to the range.
    w.In().InjectHover({640 + 72 * 8, 360});  // (8, 0): beyond the range of 4
    w.Frame();
    switch (c.ending) {
        case 0:
            w.Tap(Key::NUM_2);
            break;
        case 1:
            w.In().InjectTouchDown(0, {640 + 72 * 8, 360});
            w.Frame();
            w.In().InjectTouchUp(0, {640 + 72 * 8, 360});
            w.Frame();
            break;
        case 2:
            w.Tap(Key::ESCAPE);
            break;
        default:
            // The other ability's key both drops the aim and casts its own button, so Heal is
            // logged and Grenade is not.
            w.Tap(Key::NUM_1);
            break;
    }
    EXPECT_EQ(w.requests.Take(), c.requests);
    EXPECT_FALSE(w.OverlayShown());
    // The overlay and the device each keep their own sign of an aim; both must be cleared,
    // whichever way it ended.
    EXPECT_EQ(w.device->Aiming(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DeviceControl, KeyAim,
                         testing::Values(AimCase{"TheKeyAgain", 0, {"Grenade AREA 4.00 0.00"}},
                                         AimCase{"AClick", 1, {"Grenade AREA 4.00 0.00"}},
                                         AimCase{"Escape", 2, {}},
                                         AimCase{"AnotherAbility", 3, {"Heal INSTANT"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DeviceControl, AControllerAimsStraightAheadAtTheCastRange) {
    DeviceWorld w;
    // This point is at x -7.5 in the world ((100 - 640) / 72), left of the caster. Following it
    // would throw the grenade to the left instead of to (4, 0).
    w.In().InjectHover({100, 100});  // a mouse lying elsewhere is not followed
    w.Tap(Key::PAD_Y);
    w.In().InjectHover({200, 600});
    w.Frame();
    w.Tap(Key::PAD_Y);
    EXPECT_EQ(w.requests.Take(), std::vector<std::string>{"Grenade AREA 4.00 0.00"});
}

TEST(DeviceControl, ADialogOpeningOverAnAimCancelsIt) {
    DeviceWorld w;
    w.Tap(Key::NUM_2);
    ASSERT_TRUE(w.OverlayShown());
    // Disabling the stick stands in for the dialog; the frame after it lets the aim be dropped.
    w.stick->DisableInput(true);
    w.Frame();
    EXPECT_FALSE(w.OverlayShown());
    w.stick->DisableInput(false);
    // Had the old aim survived, this tap would be its second press and would cast.
    w.Tap(Key::NUM_2);
    EXPECT_TRUE(w.requests.Take().empty()) << "the next press aims afresh";
}

// Weapon steps of one frame's presses and wheel.
struct StepCase {
    const char* name;
    std::vector<Key> keys;
    int wheel;
    int step;
};

class WeaponSteps : public testing::TestWithParam<StepCase> {};

TEST_P(WeaponSteps, QAndEShouldersAndTheWheelStepTheWeapons) {
    const StepCase& c = GetParam();
    // A bare Input has no world to step it: the first Advance brings in the injected keys and
    // wheel, and the second, with nothing new injected and the keys still down, must give no step.
    engine::Input input;
    for (Key k : c.keys) {
        input.InjectKeyDown(k);
    }
    input.InjectWheel(c.wheel);
    input.Advance();
    EXPECT_EQ(game::ControlKeyMap::WeaponStep(input), c.step);
    input.Advance();
    EXPECT_EQ(game::ControlKeyMap::WeaponStep(input), 0) << "once per press";
}

// Only the direction of the wheel counts, so 2 notches still give a step of 1. Q and E in the same
// frame add up to 0.
INSTANTIATE_TEST_SUITE_P(
    DeviceControl, WeaponSteps,
    testing::Values(StepCase{"Nothing", {}, 0, 0}, StepCase{"Q", {Key::Q}, 0, -1},
                    StepCase{"E", {Key::E}, 0, 1}, StepCase{"Both", {Key::Q, Key::E}, 0, 0},
                    StepCase{"WheelAway", {}, 2, 1}, StepCase{"WheelBack", {}, -1, -1},
                    StepCase{"LeftShoulder", {Key::PAD_LEFT_SHOULDER}, 0, -1},
                    StepCase{"RightShoulder", {Key::PAD_RIGHT_SHOULDER}, 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DeviceControl, AbilityKeysAndButtonsNameThePaneSlotsInOrder) {
    // Slots count from 0, so key 1 is slot 0 and key 7 is slot 6. R and pad X share slot 5, and -1
    // means that the key names no slot.
    const std::pair<Key, int> cases[] = {
        {Key::NUM_1, 0}, {Key::NUM_4, 3}, {Key::NUM_7, 6},  {Key::R, 5},      {Key::PAD_X, 5},
        {Key::PAD_B, 0}, {Key::PAD_Y, 1}, {Key::NUM_8, -1}, {Key::SPACE, -1},
    };
    for (const auto& [key, slot] : cases) {
        // A new Input for each pair keeps the key of the pair before from still being held.
        engine::Input input;
        input.InjectKeyDown(key);
        input.Advance();
        EXPECT_EQ(game::ControlKeyMap::PressedSlot(input), slot) << engine::KeyName(key);
    }
}

}  // namespace
