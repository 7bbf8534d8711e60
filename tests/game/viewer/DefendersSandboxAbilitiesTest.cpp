/*
 * Plays the defenders' sandbox without a window and checks the hero's abilities, first cast by
 * keys and then by the stage's own demonstration. Keys are injected into the input state, the
 * world is stepped at a fixed rate, and an ability's cooldown serves as the sign that its cast
 * went through. Times are therefore counted in frames and do not depend on the speed of the
 * machine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/WorldData.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/DefendersSandboxControl.h"

namespace {

using game::DefendersSandbox;
using game::DefendersSandboxControl;

// The defenders' stage from the shipped templates, at 60 frames a second.
class DefendersSandboxAbilities : public testing::Test {
protected:
    void SetUp() override {
        world.Time().SetFixedStep(1.0f / 60.0f);
        std::string error;
        ASSERT_TRUE(DefendersSandbox::Build(world, data.Templates(), error)) << error;
        hero = DefendersSandbox::FindHero(world)->FindComponent<game::HeroBehaviour>();
    }
    // Adding a half rounds to the nearest frame, so a product slightly below a whole number loses
    // none: 1.2 s gives 72 frames.
    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // Down and up each get their own step, so the game sees the key held for one frame. A press
    // therefore takes two frames of game time.
    void Press(engine::Key key) {
        input.State().InjectKeyDown(key);
        world.Step();
        input.State().InjectKeyUp(key);
        world.Step();
    }
    // The name must be a child of the hero's Abilities node; a missing one is not checked for and
    // would crash the test.
    game::ActorAbilityBehaviour* Ability(const char* name) const {
        return hero->Owner()
            ->Find(std::string("Abilities/") + name)
            ->FindComponent<game::ActorAbilityBehaviour>();
    }

    // The world comes first because the systems below are built on it, and it is destroyed last.
    // The world data also needs the physics layers, so it follows the physics.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    // Belongs to the scene in the world; set by SetUp.
    game::HeroBehaviour* hero = nullptr;
};

TEST_F(DefendersSandboxAbilities, KeysCastTheSkillsAndItems) {
    Seconds(0.2f);
    struct Case {
        engine::Key key;
        const char* ability;
    };
    // The casts run one after another on the same hero, so each case must leave him idle for the
    // next.
    const Case cases[] = {{engine::Key::U, "Skill03"},
                          {engine::Key::T, "Skill01"},
                          {engine::Key::Y, "Skill02"},
                          {engine::Key::H, "ItemHeal"},
                          {engine::Key::G, "ItemGrenade"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        game::ActorAbilityBehaviour* ability = Ability(c.ability);
        ASSERT_FALSE(ability->InCooldown());
        Press(c.key);
        EXPECT_EQ(hero->CastingAbility(), ability);
        // Long enough for the cast to end, yet short enough that the cooldown is still running.
        Seconds(1.2f);
        EXPECT_TRUE(ability->InCooldown()) << "cast, not cut by the firing";
        EXPECT_FALSE(hero->IsCasting());
    }
    // The one throw above cost one charge.
    EXPECT_EQ(Ability("ItemGrenade")->currentCharges, Ability("ItemGrenade")->maximumCharges - 1);
}

TEST_F(DefendersSandboxAbilities, JumpAndRepairNeedTheWallBesideTheHero) {
    Seconds(0.2f);
    Press(engine::Key::J);
    EXPECT_FALSE(Ability("Jump")->InCooldown()) << "no wall beside him at the start";
    // Holding the key walks him up to the wall, where the same jump that was refused at the start
    // is accepted.
    input.State().InjectKeyDown(engine::Key::D);
    Seconds(2.5f);
    input.State().InjectKeyUp(engine::Key::D);
    Seconds(0.1f);
    const float before = hero->Owner()->WorldPosition().x;
    Press(engine::Key::J);
    Seconds(1.0f);
    EXPECT_GT(hero->Owner()->WorldPosition().x, before + 1.0f) << "over the segment";
    EXPECT_TRUE(Ability("Jump")->InCooldown());
}

// The times add up from the building of the stage: a grenade in the air at 1.8 s, the slam done by
// 3.6 s and the remaining three abilities used by 9.6 s. Pressing a key in between could disturb
// this schedule.
TEST_F(DefendersSandboxAbilities, WithoutKeysTheHeroShowsHisAbilities) {
    Seconds(1.8f);
    EXPECT_NE(world.FindFirst<game::CurveProjectileBehaviour>(), nullptr) << "a grenade flies";
    Seconds(1.8f);
    EXPECT_TRUE(Ability("Skill03")->InCooldown()) << "the slam came down";
    Seconds(6.0f);
    for (const char* name : {"Skill01", "Skill02", "ItemHeal"}) {
        EXPECT_TRUE(Ability(name)->InCooldown()) << name;
    }
}

}  // namespace
