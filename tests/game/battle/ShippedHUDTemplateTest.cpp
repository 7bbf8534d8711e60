/*
 * Instantiates the battle HUD template from the source assets in a headless world and checks that
 * its parts are wired, respond to input and fit the screen. The fixture loads the template through
 * the data layer, steps the world once and then picks up the HUD by its singleton, so a test body
 * starts with a running HUD. Input goes in through the input system's state and takes effect when
 * the world is stepped; results are read from bound handlers or from the rects on screen. The
 * parameterised fixture reuses the same setup at several screen sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "engine/app/WorldData.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/battle/BuffBarBehaviour.h"
#include "game/battle/BuffItemBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/core/EventValue.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/LogCapture.h"

namespace {

using game::HUDManagerBehaviour;

// The battle HUD as shipped, built through the data layer.
class ShippedHUD : public testing::Test {
protected:
    // A fatal assertion in here makes gtest skip the test body, so the tests can use root and hud
    // without checking them for null.
    void SetUp() override {
        input.State().SetTouchSupported(true);  // as the window's input feed says
        world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
        engine::SceneObject* prototype = data.Templates().Load("ui/battle_hud.json");
        ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        root = world.Instantiate(*prototype);
        // The instance is looked up only after this step, by which time the HUD has to have
        // registered itself.
        world.Step();
        hud = HUDManagerBehaviour::Instance();
        ASSERT_NE(hud, nullptr);
    }

    // Declaration order matters: the members below take references to world, and data also reads
    // the layers of physics, so each must come after what it uses. Destruction runs in reverse,
    // which leaves world until last.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::UISystem ui{world, render};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    engine::SceneObject* root = nullptr;
    HUDManagerBehaviour* hud = nullptr;
};

TEST_F(ShippedHUD, FindsEveryPartAndHasAnIconForEveryBuffId) {
    EXPECT_TRUE(hud->panelOverlay && hud->dlgGameover && hud->dlgVictory);
    EXPECT_TRUE(hud->labelPlayerName && hud->rtrfHpFill && hud->labelHP && hud->labelTime);
    EXPECT_TRUE(hud->labelTimeGO && hud->labelTimeWin && hud->goReloadAbility && hud->buffBar);
    EXPECT_TRUE(hud->mgrBullet.labelNumber);
    // The normal and the highlighted icon are separate references, so both are checked at each
    // index, and the index is printed on failure.
    for (size_t i = 0; i < game::HUDBulletMgr::ICON_COUNT; ++i) {
        EXPECT_TRUE(hud->mgrBullet.bullets[i] && hud->mgrBullet.bulletsHighlight[i]) << i;
    }
    EXPECT_EQ(hud->mgrWeapon.weapons.size(), 4u);
    for (const char* id :
         {"ST01", "ST02", "ST03", "ST12", "ST13", "BF00", "BF05", "BF06", "BFHE"}) {
        // One accepting icon is enough for an id to pass; the icon that accepts it may differ from
        // id to id.
        bool supported = false;
        for (const auto& icon : hud->buffBar->buffs) {
            supported = supported || icon->IsBuffSupported(id);
        }
        EXPECT_TRUE(supported) << id;
    }
    // The overlay and both dialogs must start hidden, or they would cover the battle from its
    // first frame.
    EXPECT_FALSE(hud->panelOverlay->IsActiveSelf());
    EXPECT_FALSE(hud->dlgGameover->IsActiveSelf());
    EXPECT_FALSE(hud->dlgVictory->IsActiveSelf());
}

TEST_F(ShippedHUD, TheHeroWeaponsNameTheirGalleryEntries) {
    // An index of zero or more means that the gallery has an entry for the weapon name; a renamed
    // entry would show up here as a negative result.
    for (const char* weapon : {"Pistol", "SMG", "Shotgun", "Machete"}) {
        EXPECT_GE(hud->mgrWeapon.EntryFor(weapon), 0) << weapon;
    }
}

// Records events in arrival order. The handlers are bound to this object's address, so it has to
// outlive each step that can raise one. OnControl reads the first event value without a check and
// so needs a non-empty list.
struct Heard {
    std::vector<std::string> controls;
    std::vector<std::string> casts;
    void OnControl(const std::vector<game::EventValue>& e) { controls.push_back(e[0].AsString()); }
    void OnCast(const game::AbilityControlPaneBehaviour::AbilityControlEventData& d) {
        casts.push_back(d.abilityId);
    }
};

// Adds nothing to its base, so a test can attach abilities without any effect of their own.
class ProbeAbility : public game::ActorAbilityBehaviour {};

// One finger walks with the stick while another (or the mouse, finger 0) presses buttons.
TEST_F(ShippedHUD, TheStickAndTheButtonsFollowTheirOwnFingersAtOnce) {
    Heard heard;
    game::QuickControlBehaviour::Instance()->AddHandler(
        game::QuickControlBehaviour::Handler::Bind(&heard, &Heard::OnControl));
    game::AbilityControlPaneBehaviour* pane = game::AbilityControlPaneBehaviour::Instance();
    pane->AddHandler(game::AbilityControlPaneBehaviour::Handler::Bind(&heard, &Heard::OnCast));
    auto* caster = world.CreateObject("Hero")->AddComponent<actor_test::FixtureActor>();
    std::vector<game::ActorAbilityBehaviour*> abis;
    // The position in this list decides the button: index 1 is Skill02 and index 3 is ItemHeal,
    // which is why skills[1] and skills[3] are pressed below.
    for (const char* id : {"Skill01", "Skill02", "Skill03", "ItemHeal", "ItemGrenade"}) {
        auto* a = world.CreateObject(id)->AddComponent<ProbeAbility>();
        a->abilityId = id;
        a->Construct(caster);
        abis.push_back(a);
    }
    pane->Attach(abis);
    // The stick is pressed at the centre of its base, so the later offsets of 80 are measured from
    // its rest position.
    const engine::Vec2 ring =
        root->Find("ControlStick/Base")->FindComponent<engine::UIRect>()->ScreenRect().Center();
    const engine::Vec2 heal = pane->skills[3]->rtrfIcon->ScreenRect().Center();
    const engine::Vec2 skill = pane->skills[1]->rtrfIcon->ScreenRect().Center();
    engine::Input& in = input.State();

    in.InjectTouchDown(1, ring);
    world.Step();
    in.InjectTouchDown(2, heal);
    in.InjectTouchMove(1, ring + engine::Vec2{80, 0});
    world.Step();
    // Three fingers change in one step: finger 2 lifts from the heal button while finger 0 presses
    // the skill button and finger 1 turns the stick. A shared finger state would mix them up here.
    in.InjectTouchUp(2, heal);
    in.InjectTouchDown(0, skill);  // the mouse
    in.InjectTouchMove(1, ring + engine::Vec2{0, 80});
    world.Step();
    in.InjectTouchUp(0, skill);
    world.Step();
    in.InjectTouchUp(1, ring + engine::Vec2{0, 80});
    world.Step();
    // The two drags and the lift of finger 1 make the three control entries; the presses on the
    // buttons must add none.
    EXPECT_EQ(heard.controls, (std::vector<std::string>{"Move", "Move", "Stop"}));
    EXPECT_EQ(heard.casts, (std::vector<std::string>{"ItemHeal", "Skill02"}));
}

// Every ability button and the top bar's parts lie on the screen, whatever its shape.
class ShippedHUDShapes : public ShippedHUD, public testing::WithParamInterface<engine::Vec2> {};

TEST_P(ShippedHUDShapes, TheControlsAndTheTopBarStayOnTheScreen) {
    const engine::Vec2 screen = GetParam();
    // No step follows the resize, so the rects read below have to reflect the new canvas size
    // straight away.
    root->FindComponent<engine::UICanvas>()->SetScreenSize(screen);
    const engine::Bounds2 whole = engine::Bounds2::FromMinMax({0, 0}, screen);
    // Half a unit of slack absorbs rounding in the layout: a left edge at -0.4 passes and one at
    // -0.6 fails.
    auto onScreen = [&](const engine::UIRect* rect) {
        const engine::Bounds2 r = rect->ScreenRect();
        return r.min.x >= whole.min.x - 0.5f && r.min.y >= whole.min.y - 0.5f &&
               r.max.x <= whole.max.x + 0.5f && r.max.y <= whole.max.y + 0.5f;
    };
    game::AbilityControlPaneBehaviour* pane = game::AbilityControlPaneBehaviour::Instance();
    ASSERT_NE(pane, nullptr);
    for (size_t i = 0; i < game::AbilityControlPaneBehaviour::SLOT_COUNT; ++i) {
        EXPECT_TRUE(onScreen(pane->skills[i]->rtrfIcon.Get())) << "button " << i;
    }
    for (const char* path :
         {"TopBar/CharacterUI/HitpointBar", "TopBar/LabelTime", "TopBar/WeaponBar",
          "TopBar/CharacterUI/BuffBar", "ControlStick/ButtonJump", "ControlStick/Base"}) {
        EXPECT_TRUE(onScreen(root->Find(path)->FindComponent<engine::UIRect>())) << path;
    }
}

// The sizes are a 16:9 landscape screen, the same turned to portrait, and a very wide 32:9 one, so
// anchoring is tried along both axes.
INSTANTIATE_TEST_SUITE_P(ShippedHUD, ShippedHUDShapes,
                         testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280},
                                         engine::Vec2{2560, 720}));

}  // namespace
