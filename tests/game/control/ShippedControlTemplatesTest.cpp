/*
 * Loads the battle controls from their shipped template, makes a live copy in a world without a
 * window and plays it with injected fingers. The test is one long path: the stick is dragged and
 * released, four abilities are attached to the pane and one is cast by tapping its icon, jump is
 * tapped, and the drawn images are counted. Heard collects what both handlers report, so the
 * gestures are judged by the events they raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../actor/ActorFixtures.h"
#include "engine/app/WorldData.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using game::AbilityControlPaneBehaviour;
using game::QuickControlBehaviour;

// Adds nothing to its base; it only gives the pane an ability to attach and name.
class ProbeAbility : public game::ActorAbilityBehaviour {};

// Keeps the first value of a control event, its name, and drops the rest, so a Move is checked
// here without its angle or strength.
struct Heard {
    std::vector<std::string> controls;
    std::vector<std::string> casts;
    void OnControl(const std::vector<game::EventValue>& e) { controls.push_back(e[0].AsString()); }
    void OnCast(const AbilityControlPaneBehaviour::AbilityControlEventData& d) {
        casts.push_back(d.abilityId);
    }
};

// The battle controls as shipped, built through the data layer and played with fingers.
class ShippedControls : public testing::Test {
protected:
    // The world comes first because the systems below are built on it; members are destroyed in
    // reverse order, so it also outlives them.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::UISystem ui{world, render};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    Heard heard;

    void Tap(int32_t finger, Vec2 at) {
        input.State().InjectTouchDown(finger, at);
        // A step between down and up lets the press be seen before the release.
        world.Step();
        input.State().InjectTouchUp(finger, at);
        world.Step();
    }
};

TEST_F(ShippedControls, TheStickWalksAndTheButtonsCastFromTheTemplates) {
    testing_support::LogCapture logs;
    input.State().SetTouchSupported(true);
    world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
    engine::SceneObject* prototype = data.Templates().Load("ui/battle_controls.json");
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    engine::SceneObject* controls = world.Instantiate(*prototype);
    ASSERT_NE(controls, nullptr);
    world.Step();
    world.Step();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Errors().front();

    QuickControlBehaviour* stick = QuickControlBehaviour::Instance();
    ASSERT_NE(stick, nullptr);
    stick->AddHandler(QuickControlBehaviour::Handler::Bind(&heard, &Heard::OnControl));
    AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance();
    ASSERT_NE(pane, nullptr);
    pane->AddHandler(AbilityControlPaneBehaviour::Handler::Bind(&heard, &Heard::OnCast));

    input.State().InjectTouchDown(1, {250, 250});
    world.Step();
    input.State().InjectTouchMove(1, {350, 250});
    world.Step();
    input.State().InjectTouchUp(1, {350, 250});
    world.Step();
    EXPECT_EQ(heard.controls, (std::vector<std::string>{"Move", "Stop"}));

    auto* hero = world.CreateObject("Hero")->AddComponent<actor_test::FixtureActor>();
    std::vector<game::ActorAbilityBehaviour*> abis;
    for (const char* id : {"Skill01", "Skill02", "Skill03", "ItemHeal"}) {
        auto* a = world.CreateObject(id)->AddComponent<ProbeAbility>();
        a->abilityId = id;
        a->Construct(hero);
        abis.push_back(a);
    }
    pane->Attach(abis);
    // Only four abilities were attached, yet every slot has to hold an item.
    for (size_t i = 0; i < AbilityControlPaneBehaviour::SLOT_COUNT; ++i) {
        ASSERT_NE(pane->skills[i].Get(), nullptr) << "slot " << i;
    }
    // Slots count from zero, so slot 3 holds ItemHeal, the fourth in the list above.
    const engine::Bounds2 heal = pane->skills[3]->rtrfIcon->ScreenRect();
    Tap(2, heal.Center());
    EXPECT_EQ(heard.casts, std::vector<std::string>{"ItemHeal"});

    stick->ToggleJump(true);
    const engine::Bounds2 jump =
        stick->buttonJump->Owner()->FindComponent<engine::UIRect>()->ScreenRect();
    Tap(3, jump.Center());
    EXPECT_EQ(heard.controls.back(), "Jump");

    // One more step draws the overlay with jump on and the pane filled: 3 control images and 7
    // icons make 10.
    world.Step();
    size_t images = 0;
    for (size_t i = 0; i < backend.LastOverlay().Size(); ++i) {
        images += backend.LastOverlay().At(i).kind == engine::OverlayItem::Kind::IMAGE ? 1 : 0;
    }
    EXPECT_EQ(images, 10u) << "ring, knob, jump and seven ability icons";
}

}  // namespace
