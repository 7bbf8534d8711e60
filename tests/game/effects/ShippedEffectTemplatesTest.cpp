/*
 * Loads the effect and floating-text templates from the real asset files and runs them through the
 * pool and through Create, to catch assets that no longer fit the code. The world, a render system
 * with a null backend, physics and the data layer are built together, and templates come in
 * through Load. Stepping the world then plays the effect or the text to its end. No fixed step is
 * set here, so the frame counts leave some room instead of landing exactly on a time.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/app/WorldData.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/frontend/GameComponentTypes.h"

namespace {

using game::SpecialEffectBehaviour;
using game::SpecialEffectPool;

// The effect and floating-text templates of the source tree's assets, loaded and copied as
// the game does: through the data layer with the engine's and the game's types.
class ShippedEffectTemplates : public ::testing::Test {
protected:
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    // The data layer takes the layers from physics, and the render system takes the address of
    // backend, so both have to be declared before their users.
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};

    engine::SceneObject* Load(const char* file) {
        engine::SceneObject* prototype = data.Templates().Load(file);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Callers check the result for null themselves before going on.
        EXPECT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        return prototype;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
};

TEST_F(ShippedEffectTemplates, PoolLendsAnEffectThatPlaysItsProfileAndComesBack) {
    engine::SceneObject* prototype = Load("special_effect.json");
    ASSERT_NE(prototype, nullptr);
    world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    auto* pool = world.CreateObject("Pool")->AddComponent<SpecialEffectPool>();
    pool->effectTemplate = prototype;
    pool->initialQuanity = 1;
    // The pool makes its first effects during this step, so the template and the count must be set
    // before it.
    world.Step();
    ASSERT_EQ(pool->IdleCount(), 1u);

    SpecialEffectBehaviour* sfx = pool->Take(SpecialEffectPool::PROFILE::RED_BLOOD, {1, 2, 0}, 0);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(pool->IdleCount(), 0u);
    // A new effect needs some frames to get ready, start its animation and appear in a draw list.
    Frames(3);
    ASSERT_NE(sfx->Animator(), nullptr) << "the animator sits on the child \"Skeleton\"";
    ASSERT_NE(sfx->Mesh(), nullptr);
    ASSERT_NE(sfx->Animator()->Tracks()->Current(0), nullptr);
    EXPECT_EQ(sfx->Animator()->Tracks()->Current(0)->AnimationName(), "toe_mau_mc");
    EXPECT_EQ(sfx->Owner()->LocalPosition(), engine::Vec3(1, 2, 0));
    EXPECT_FALSE(
        sfx->Owner()->FindChild("Skeleton")->FindComponent<engine::SkeletonSplit>()->IsEnabled());
    // The effect draws with its own copy of the template's material.
    ASSERT_NE(sfx->Mesh()->SharedMaterial(), nullptr);
    EXPECT_EQ(sfx->Mesh()->SharedMaterial()->Name(), "special_effect");
    EXPECT_NE(sfx->Mesh()->SharedMaterial().get(), sfx->material.get());
    bool drawn = false;
    // Looks for the effect's mesh among the draws of the last frame, which the null backend keeps
    // although it shows nothing.
    for (size_t i = 0; i < backend.LastList().Size(); ++i) {
        drawn = drawn || backend.LastList().At(i).source == sfx->Mesh();
    }
    EXPECT_TRUE(drawn) << "the effect's mesh is in the frame";

    Frames(60);  // one run of 0.45 s, then the clean-up steps
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_FALSE(sfx->Owner()->IsActiveSelf());
}

TEST_F(ShippedEffectTemplates, FloatingTextShowsItsNumberAndEndsItsLife) {
    engine::SceneObject* prototype = Load("floating_text.json");
    ASSERT_NE(prototype, nullptr);
    engine::SceneObject* parent = world.CreateObject("DynamicObjects");
    game::FloatingTextBehaviour* text = game::FloatingTextBehaviour::Create(
        prototype, parent, "Damage", "42", 1.0f, 0.5f, 0.5f, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->TextMesh(), nullptr);
    ASSERT_NE(text->TextShadow(), nullptr);
    ASSERT_NE(text->IconRenderer(), nullptr);
    EXPECT_EQ(text->TextMesh()->Text(), "42");
    // The layer is set nowhere in this test, so the value has to come from the asset file.
    EXPECT_EQ(text->TextMesh()->SortingLayer(), "Overlay");
    world.Step();
    EXPECT_GT(text->Size().x, 0.0f) << "the number has a width in the world";
    Frames(70);
    // Searched by name, since text may no longer be used once its object is destroyed.
    EXPECT_EQ(parent->FindChild("Damage"), nullptr) << "gone after its second of life";
}

}  // namespace
