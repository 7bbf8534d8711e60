/*
 * Checks that a pool lends floating texts, takes them back when their life ends and lends the same
 * objects again. The fixture builds a template on a deactivated object and publishes it through
 * CommonTemplates; Prepare and Take then make or reuse copies of it under one parent. Time moves
 * only when a test steps the world, so a text returns to the pool, or is destroyed, inside Frames.
 * The tests follow Made, the number of texts ever created, and Waiting, the number ready to lend.
 */
#include "game/effects/FloatingTextPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/CommonTemplates.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/TemplateCopier.h"

namespace {

using game::FloatingTextBehaviour;
using game::FloatingTextPool;

// The shared floating-text template on an inactive shelf, and a clock of 1/8 s steps: a number
// of 1.25 s ends on its eleventh frame.
class FloatingTextPoolTest : public testing::Test {
protected:
    static constexpr float kStep = 0.125f;
    // 1.25 s is ten steps of 0.125 s, so eleven steps carry the clock past the end of a number's
    // life.
    static constexpr int kLifeFrames = 11;

    engine::World world;
    effects_test::TemplateCopier copier;
    // Members are initialised in the order they are declared, so world has to stay above this
    // line, which already creates an object in it.
    engine::SceneObject* parent = world.CreateObject("DynamicObjects");

    FloatingTextPoolTest() {
        world.Time().SetFixedStep(kStep);
        // The function names what a copy takes over from the template. The tint matters here: the
        // shadow's 0.75 alpha, checked after reuse, reaches the copies through it.
        copier.Add<engine::TextDrawable>([](const auto& from, auto& to) {
            to.SetText(from.Text());
            to.SetTint(from.Tint());
        });
        copier.Add<engine::SpriteDrawable>(
            [](const auto& from, auto& to) { to.SetTint(from.Tint()); });
        copier.Add<FloatingTextBehaviour>();
        copier.Add<game::CommonTemplates>();
        world.SetComponentCopier(&copier);

        engine::SceneObject* shelf = world.CreateObject("Templates");
        shelf->SetActive(false);
        engine::SceneObject* prototype = world.CreateObject("FloatingText", shelf);
        prototype->AddComponent<FloatingTextBehaviour>();
        world.CreateObject("Text", prototype)->AddComponent<engine::TextDrawable>();
        auto* shadow =
            world.CreateObject("TextShadow", prototype)->AddComponent<engine::TextDrawable>();
        // An alpha other than 1 lets the reuse test tell a shadow restored to its own opacity from
        // one simply set to full.
        shadow->SetTint({0.0f, 0.0f, 0.0f, 0.75f});
        world.CreateObject("Icon", prototype)->AddComponent<engine::SpriteDrawable>();
        auto* templates = world.CreateObject("Common")->AddComponent<game::CommonTemplates>();
        templates->floatingText = prototype;
        templates->asyncSceneLoader = prototype;
        world.Step();
    }

    FloatingTextBehaviour* Take(FloatingTextPool& pool,
                                const game::BezierCurve2D* curve = nullptr) {
        // Life 1.25 s, fade beginning at 0.5 s and lasting 1 s: the number leaves before its fade
        // is complete, so a reused one would look faded unless its alpha were restored.
        return pool.Take(parent, "ActorDamage", "25", 1.25f, 0.5f, 1.0f, curve);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
};

TEST_F(FloatingTextPoolTest, ANumberGoesBackAtTheEndOfItsLifeAndIsShownAfreshNextTime) {
    FloatingTextPool pool;
    pool.Prepare(parent, 1);
    ASSERT_EQ(pool.Made(), 1u);
    ASSERT_EQ(pool.Waiting(), 1u);

    FloatingTextBehaviour* first = Take(pool);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.Waiting(), 0u);
    EXPECT_EQ(first->Owner()->Name(), "ActorDamage");
    EXPECT_EQ(first->Owner()->Parent(), parent);
    EXPECT_TRUE(first->Owner()->IsActiveSelf());
    EXPECT_EQ(first->TextMesh()->Text(), "25");
    first->SetDropShadow(true);

    Frames(kLifeFrames);
    engine::Ref<FloatingTextBehaviour> kept(first);
    ASSERT_TRUE(kept.IsAlive()) << "a pooled number is kept, not destroyed";
    EXPECT_FALSE(first->Owner()->IsActiveSelf());
    EXPECT_EQ(first->Owner()->Name(), FloatingTextPool::PARKED_NAME);
    EXPECT_EQ(pool.Waiting(), 1u);

    // Shown again: the same object, at full opacity after the fade of its first life, moving
    // along the new curve from where it is placed now.
    const auto curve = game::BezierCurve2D::Create({{0.0f, 0.0f}, {0.0f, 2.0f}});
    FloatingTextBehaviour* again = pool.Take(parent, "ActorHeal", "7", 1.25f, 0.5f, 1.0f, &curve);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.Made(), 1u);
    EXPECT_EQ(again->Owner()->Name(), "ActorHeal");
    EXPECT_EQ(again->TextMesh()->Text(), "7");
    EXPECT_EQ(again->TextShadow()->Text(), "7");
    EXPECT_FLOAT_EQ(again->TextMesh()->Tint().a, 1.0f);
    // The shadow returns to the template's alpha of 0.75, not to 1 like the text beside it.
    EXPECT_FLOAT_EQ(again->TextShadow()->Tint().a, 0.75f);
    EXPECT_TRUE(again->TextShadow()->Owner()->IsActiveSelf()) << "its shadow setting stays";
    again->Owner()->SetLocalPosition({1.0f, 1.0f, 0.0f});
    Frames(5);  // half its life
    // The curve rises by 2 over the whole life, so after 5 of 10 steps it adds 1 to the y of 1 set
    // above.
    EXPECT_FLOAT_EQ(again->Owner()->LocalPosition().y, 2.0f);
    Frames(kLifeFrames - 5);
    EXPECT_EQ(pool.Waiting(), 1u);
}

TEST_F(FloatingTextPoolTest, NumbersOnShowAreNeverLentTwiceAndEveryOneComesBack) {
    FloatingTextPool pool;
    pool.Prepare(parent, 2);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::set<FloatingTextBehaviour*> lent;
        for (int i = 0; i < 5; ++i) {
            // The first two takes of round one use up the prepared numbers and the other three
            // make new ones. The later rounds find all five waiting, so Made stays at 5.
            FloatingTextBehaviour* text = Take(pool);
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(lent.insert(text).second) << "a number on show was lent again";
        }
        EXPECT_EQ(pool.Made(), 5u) << "the shelf grows only past what it ever held";
        Frames(kLifeFrames);
        EXPECT_EQ(pool.Waiting(), 5u) << "a number did not come back";
    }
}

TEST_F(FloatingTextPoolTest, ANumberDestroyedWithItsSceneIsSkipped) {
    FloatingTextPool pool;
    pool.Prepare(parent, 2);
    FloatingTextBehaviour* gone = Take(pool);
    Frames(kLifeFrames);
    ASSERT_EQ(pool.Waiting(), 2u);
    world.Destroy(gone->Owner());
    Frames(1);

    // One of the two waiting numbers is gone, so these two takes can be served only by the
    // survivor and a newly made number. Waiting ends at 0 because the dead entry is dropped as
    // well.
    FloatingTextBehaviour* a = Take(pool);
    FloatingTextBehaviour* b = Take(pool);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Waiting(), 0u);
}

// Numbers on show when the pool goes (the battle's controller leaving first) end as plain
// numbers do: destroyed, without calling back into the pool.
TEST_F(FloatingTextPoolTest, NumbersOutlivingThePoolDestroyThemselves) {
    // Declared outside the block so that it outlives the pool. A Ref can still be asked whether
    // its object is alive after the destruction, which a plain pointer cannot.
    engine::Ref<FloatingTextBehaviour> shown;
    {
        FloatingTextPool pool;
        pool.Prepare(parent, 1);
        shown = Take(pool);
    }
    ASSERT_TRUE(shown.IsAlive());
    Frames(kLifeFrames + 1);
    EXPECT_FALSE(shown.IsAlive());
}

}  // namespace
