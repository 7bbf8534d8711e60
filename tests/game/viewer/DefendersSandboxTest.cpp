/*
 * Builds the defenders' sandbox from its templates and checks what a person at the keyboard would
 * see: shots that wear down the dummies, wall segments in different states, weapons that change by
 * themselves or by key, reloading and walking. Each test starts from a freshly built stage,
 * advances it in fixed steps and reads the result from the scene's components. A short first wait
 * lets the hero become ready before anything is measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/WorldData.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/scene/World.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/UnitAttribute.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/DefendersSandboxControl.h"
#include "game/viewer/SandboxTarget.h"

namespace {

using game::DefendersSandbox;

// An unknown name is refused with a message that repeats it and lists the stages there are.
TEST(DefendersSandboxName, OnlyKnownStagesOpen) {
    std::string error;
    EXPECT_TRUE(DefendersSandbox::Check("defenders", error));
    EXPECT_FALSE(DefendersSandbox::Check("zombies", error));
    EXPECT_EQ(error, "--sandbox: no sandbox \"zombies\" (there is: defenders)");
}

// The stage as the executable builds it, from the shipped templates, at 60 frames a second.
class DefendersSandboxTest : public testing::Test {
protected:
    // The step is fixed before the stage is built, and the hero is looked up only after a
    // successful build.
    void SetUp() override {
        world.Time().SetFixedStep(1.0f / 60.0f);
        std::string error;
        ASSERT_TRUE(DefendersSandbox::Build(world, data.Templates(), error)) << error;
        engine::SceneObject* node = DefendersSandbox::FindHero(world);
        ASSERT_NE(node, nullptr);
        hero = node->FindComponent<game::HeroBehaviour>();
    }
    // Rounded to the nearest frame: 1.5 s gives 90.5, cut to 90 steps.
    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // Takes two frames, one with the key down and one with it up.
    void Press(engine::Key key) {
        input.State().InjectKeyDown(key);
        world.Step();
        input.State().InjectKeyUp(key);
        world.Step();
    }
    // Summing over the dummies lets a hit on any of them show, whichever the hero aims at. Targets
    // are numbered from 1 and looked up unchecked, so all of them must still be in the scene when
    // this is called.
    float TargetsHealth() const {
        float total = 0.0f;
        for (int i = 1; i <= DefendersSandbox::kTargetCount; ++i) {
            const engine::SceneObject* t = world.FindByName("Target" + std::to_string(i));
            total += t->FindComponent<game::UnitAttribute>()->hitPoint;
        }
        return total;
    }

    // Declared first and so destroyed last, since the systems below hold on to it.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    game::HeroBehaviour* hero = nullptr;
};

TEST_F(DefendersSandboxTest, TheHeroFiresAtTheDummiesWhichShowNumbersAndFall) {
    Seconds(0.1f);
    ASSERT_TRUE(hero->Ready());
    EXPECT_EQ(hero->Level(), 20);
    ASSERT_NE(hero->CurrentWeapon(), nullptr);
    EXPECT_EQ(hero->CurrentWeapon()->Owner()->Name(), "Pistol");
    // Taken before the long wait, as the level that the shots have to bring down.
    const float full = TargetsHealth();
    Seconds(1.5f);
    EXPECT_LT(TargetsHealth(), full) << "shots reach the dummies over the wall";
    EXPECT_NE(world.FindFirst<game::FloatingTextBehaviour>(), nullptr) << "numbers rise";
    bool fell = false;
    // Up to 720 frames, or 12 s, ending in the frame in which the first dummy falls.
    for (int i = 0; i < 60 * 12 && !fell; ++i) {
        world.Step();
        fell = world.FindFirst<game::SandboxTarget>() != nullptr &&
               world.FindByName("Target1")->FindComponent<game::SandboxTarget>()->Fallen();
    }
    EXPECT_TRUE(fell) << "the first dummy falls";
}

TEST_F(DefendersSandboxTest, TheWallSegmentsShowTheirThreePictures) {
    Seconds(0.1f);
    const char* expected[] = {"whole", "damaged", "broken"};
    // Wall1 is whole, Wall2 damaged and Wall3 broken.
    for (int i = 0; i < 3; ++i) {
        const engine::SceneObject* segment = world.FindByName("Wall" + std::to_string(i + 1));
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->Find("Sprite")->FindComponent<engine::SkeletonPicture>()->Skin(),
                  expected[i]);
    }
}

TEST_F(DefendersSandboxTest, WeaponsTakeTurnsUntilAKeyPicksOne) {
    Seconds(0.1f);
    // Together with the wait above this goes just past one turn, so the second weapon, index 1, is
    // in his hand.
    Seconds(game::DefendersSandboxControl::DEMO_WEAPON_TIME);
    EXPECT_EQ(hero->WeaponIndex(), 1);
    // Number keys count from 1 and indices from 0, so key 4 selects index 3.
    Press(engine::Key::NUM_4);
    EXPECT_EQ(hero->CurrentWeapon()->Owner()->Name(), "Machete");
    // Longer than a full turn: if the demonstration still ran, the weapon would have changed by
    // now.
    Seconds(game::DefendersSandboxControl::DEMO_WEAPON_TIME + 0.5f);
    EXPECT_EQ(hero->WeaponIndex(), 3) << "a key ends the turns";
    // E moves forward and wraps from the last weapon, 3, to 0; Q moves back and wraps from 0 to 3.
    Press(engine::Key::E);
    EXPECT_EQ(hero->WeaponIndex(), 0);
    Press(engine::Key::Q);
    EXPECT_EQ(hero->WeaponIndex(), 3);
}

TEST_F(DefendersSandboxTest, ReloadAndWalkKeys) {
    Seconds(0.1f);
    Press(engine::Key::NUM_2);
    // He fires without a key, so half a second leaves the magazine short, which the assertion
    // makes sure of before the reload is tried.
    Seconds(0.5f);
    ASSERT_LT(hero->CurrentWeapon()->ammoCurrent, hero->CurrentWeapon()->ammoTotal);
    Press(engine::Key::R);
    // A running cooldown shows that the reload was started.
    EXPECT_TRUE(hero->ReloadAbility()->InCooldown());

    const float startX = hero->Owner()->WorldPosition().x;
    input.State().InjectKeyDown(engine::Key::RIGHT);
    Seconds(2.0f);
    // He is held to the left of the second segment's centre although the key stays down for 2 s.
    const float wallX = world.FindByName("Wall2")->WorldPosition().x;
    EXPECT_GT(hero->Owner()->WorldPosition().x, startX);
    EXPECT_LT(hero->Owner()->WorldPosition().x, wallX) << "the wall stops him";
    input.State().InjectKeyUp(engine::Key::RIGHT);
    input.State().InjectKeyDown(engine::Key::A);
    Seconds(0.5f);
    EXPECT_TRUE(hero->IsMoving());
    input.State().InjectKeyUp(engine::Key::A);
    // A few frames for the release to take effect before he must stand still.
    Seconds(0.1f);
    EXPECT_FALSE(hero->IsMoving());
}

}  // namespace
