#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "game/battle/BuffBarBehaviour.h"
#include "game/battle/BuffItemBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "engine/ui/UIText.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/LogCapture.h"

namespace {

using game::HUDManagerBehaviour;

// The battle HUD as shipped, built through the data layer.
class ShippedHUD : public testing::Test {
protected:
    void SetUp() override {
        world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
        engine::SceneObject* prototype = data.Templates().Load("ui/battle_hud.json");
        ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        root = world.Instantiate(*prototype);
        world.Step();
        hud = HUDManagerBehaviour::Instance();
        ASSERT_NE(hud, nullptr);
    }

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
    for (size_t i = 0; i < game::HUDBulletMgr::ICON_COUNT; ++i) {
        EXPECT_TRUE(hud->mgrBullet.bullets[i] && hud->mgrBullet.bulletsHighlight[i]) << i;
    }
    EXPECT_EQ(hud->mgrWeapon.weapons.size(), 4u);
    for (const char* id : {"ST01", "ST02", "ST03", "ST12", "ST13", "BF00", "BF05", "BF06", "BFHE"}) {
        bool supported = false;
        for (const auto& icon : hud->buffBar->buffs) {
            supported = supported || icon->IsBuffSupported(id);
        }
        EXPECT_TRUE(supported) << id;
    }
    EXPECT_FALSE(hud->panelOverlay->IsActiveSelf());
    EXPECT_FALSE(hud->dlgGameover->IsActiveSelf());
    EXPECT_FALSE(hud->dlgVictory->IsActiveSelf());
}

TEST_F(ShippedHUD, TheHeroWeaponsNameTheirGalleryEntries) {
    for (const char* weapon : {"Pistol", "SMG", "Shotgun", "Machete"}) {
        EXPECT_GE(hud->mgrWeapon.EntryFor(weapon), 0) << weapon;
    }
}

// Every ability button and the top bar's parts lie on the screen, whatever its shape.
class ShippedHUDShapes : public ShippedHUD, public testing::WithParamInterface<engine::Vec2> {};

TEST_P(ShippedHUDShapes, TheControlsAndTheTopBarStayOnTheScreen) {
    const engine::Vec2 screen = GetParam();
    root->FindComponent<engine::UICanvas>()->SetScreenSize(screen);
    const engine::Bounds2 whole = engine::Bounds2::FromMinMax({0, 0}, screen);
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
    for (const char* path : {"TopBar/CharacterUI/HitpointBar", "TopBar/LabelTime",
                             "TopBar/WeaponBar", "TopBar/CharacterUI/BuffBar",
                             "ControlStick/ButtonJump", "ControlStick/Base"}) {
        EXPECT_TRUE(onScreen(root->Find(path)->FindComponent<engine::UIRect>())) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedHUD, ShippedHUDShapes,
                         testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280},
                                         engine::Vec2{2560, 720}));

}  // namespace
