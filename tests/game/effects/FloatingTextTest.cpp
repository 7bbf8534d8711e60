/*
 * Checks a floating text by itself, without a pool: how it is copied from the shared template,
 * fades, follows a curve, is delayed, carries an icon and ends. The fixture registers what a copy
 * takes over, builds the template on a deactivated shelf and steps once, so tests start with the
 * clock already running and measure from the moment of creation. Timed makes a text with a limited
 * life and connects it to the probe, which notes each end. Texts made directly with Create and no
 * times stay until something gives them a life.
 */
#include "game/effects/FloatingTextBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "game/core/CommonTemplates.h"
#include "game/effects/TemplateCopier.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec3;
using game::FloatingTextBehaviour;

// Collects the texts that announced their end.
struct EndProbe {
    std::vector<FloatingTextBehaviour*> ended;
    std::vector<float> alphaAtEnd;
    void OnEnd(FloatingTextBehaviour* text) {
        // The alpha is read inside the handler because the text is destroyed after announcing its
        // end, so a test could not ask for it later.
        ended.push_back(text);
        alphaAtEnd.push_back(text->TextMesh()->Tint().a);
    }
};

// A floating-text template ("Text", "TextShadow", "Icon") on an inactive shelf, shared through
// CommonTemplates, and a clock of 1/8 s steps so that times land exactly on frames.
class FloatingTextTest : public testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    engine::World world;
    effects_test::TemplateCopier copier;
    engine::SceneObject* shelf = world.CreateObject("Templates");
    engine::SceneObject* prototype = nullptr;
    engine::SceneObject* parent = world.CreateObject("DynamicObjects");
    EndProbe probe;

    FloatingTextTest() {
        world.Time().SetFixedStep(kStep);
        // Font size and character size are copied here along with the string and tint, as the size
        // of a text and the placing of its icon are under test.
        copier.Add<engine::TextDrawable>([](const auto& from, auto& to) {
            to.SetText(from.Text());
            to.SetFontSize(from.FontSize());
            to.SetCharacterSize(from.CharacterSize());
            to.SetTint(from.Tint());
        });
        copier.Add<engine::SpriteDrawable>([](const auto& from, auto& to) {
            to.SetSprite(from.Sprite());
            to.SetTint(from.Tint());
        });
        copier.Add<FloatingTextBehaviour>();
        copier.Add<game::CommonTemplates>();
        world.SetComponentCopier(&copier);

        shelf->SetActive(false);
        prototype = world.CreateObject("FloatingText", shelf);
        prototype->AddComponent<FloatingTextBehaviour>();
        world.CreateObject("Text", prototype)->AddComponent<engine::TextDrawable>();
        world.CreateObject("TextShadow", prototype)->AddComponent<engine::TextDrawable>();
        world.CreateObject("Icon", prototype)->AddComponent<engine::SpriteDrawable>();
        auto* templates = world.CreateObject("Common")->AddComponent<game::CommonTemplates>();
        templates->floatingText = prototype;
        templates->asyncSceneLoader = prototype;
        // This step gives the components added above a frame before a test asks for the shared
        // template.
        world.Step();
    }

    FloatingTextBehaviour* Timed(const game::BezierCurve2D* curve = nullptr) {
        FloatingTextBehaviour* text =
            FloatingTextBehaviour::Create(parent, "ActorDamage", "25", 1.25f, 0.5f, 1.0f, curve);
        text->AddEventHandler(FloatingTextBehaviour::Handler::Bind(&probe, &EndProbe::OnEnd));
        return text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    static bool Shown(const engine::Drawable* drawable) {
        // Asks for the state in the hierarchy, so a drawable also counts as hidden when an object
        // above it is inactive.
        return drawable->Owner()->IsActiveInHierarchy();
    }
};

TEST_F(FloatingTextTest, PlainTextIsACopyOfTheSharedTemplateThatStays) {
    FloatingTextBehaviour* text = FloatingTextBehaviour::Create(parent, "Label", "12");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->Owner(), prototype);
    EXPECT_EQ(text->Owner()->Name(), "Label");
    EXPECT_EQ(text->Owner()->Parent(), parent);
    EXPECT_EQ(text->TextMesh()->Text(), "12");
    EXPECT_EQ(text->TextShadow()->Text(), "12");
    EXPECT_FALSE(text->DropShadow());
    EXPECT_EQ(text->TextMesh()->Tint(), FloatingTextBehaviour::DEFAULT_TEXT_COLOR);

    engine::Ref<engine::SceneObject> alive(text->Owner());
    // 200 steps are 25 s, far beyond the lives used elsewhere, and neither an end nor a fade may
    // show on a text made without times.
    Frames(200);
    EXPECT_TRUE(alive.IsAlive());
    EXPECT_EQ(text->TextMesh()->Tint().a, 1.0f);
}

TEST_F(FloatingTextTest, FadesFromItsStartAndIsDestroyedBeforeTheFadeCompletes) {
    const float created = world.Time().Time();
    FloatingTextBehaviour* text = Timed();
    text->SetDropShadow(true);
    text->SetIcon(std::make_shared<engine::ShapeSprite>());
    engine::Ref<engine::SceneObject> alive(text->Owner());

    struct Sample {
        int frames;  // after creation
        float alpha;
    };
    // Alpha is 1 - (t - 0.5) / 1: 4 frames are 0.5 s and give 1, 6 frames are 0.75 s and give
    // 0.75, and 9 frames are 1.125 s and give 0.375.
    for (const Sample& s :
         {Sample{4, 1.0f}, Sample{6, 0.75f}, Sample{8, 0.5f}, Sample{9, 0.375f}}) {
        // Steps only the frames still missing: for the second sample 4 have passed, so 6 - 4 = 2
        // are run. The cast loses nothing, as multiples of 1/8 s are exact in a float.
        Frames(s.frames - static_cast<int>((world.Time().Time() - created) / kStep));
        SCOPED_TRACE(s.frames);
        EXPECT_FLOAT_EQ(text->TextMesh()->Tint().a, s.alpha);
        EXPECT_FLOAT_EQ(text->TextShadow()->Tint().a, s.alpha);
        EXPECT_FLOAT_EQ(text->IconRenderer()->Tint().a, s.alpha);
        EXPECT_TRUE(probe.ended.empty());
    }
    EXPECT_FLOAT_EQ(text->EndTime(), created + 1.25f);
    // The tenth step reaches 1.25 s, the end of life. The text announces itself with alpha 0.25
    // and is gone when the step returns.
    Frames(1);
    ASSERT_EQ(probe.ended.size(), 1u);
    EXPECT_EQ(probe.ended[0], text);
    EXPECT_FLOAT_EQ(probe.alphaAtEnd[0], 0.25f);
    EXPECT_FALSE(alive);
    // Further steps must not announce the end a second time.
    Frames(3);
    EXPECT_EQ(probe.ended.size(), 1u);
}

TEST_F(FloatingTextTest, FollowsItsCurveRelativeToWhereItIsMoved) {
    const auto curve = game::BezierCurve2D::Create({{0.0f, 0.0f}, {1.0f, 2.0f}});
    FloatingTextBehaviour* text = Timed(&curve);
    text->Owner()->SetLocalPosition({3.0f, 4.0f, 0.5f});
    Frames(5);  // half way: 0.625 s of 1.25 s
    EXPECT_FLOAT_EQ(text->Owner()->LocalPosition().x, 3.5f);
    // Half of the curve is (0.5, 1), added to the place (3, 4) set after creation. The z of 0.5 is
    // left alone, as the curve has only two dimensions.
    EXPECT_FLOAT_EQ(text->Owner()->LocalPosition().y, 5.0f);
    EXPECT_EQ(text->Owner()->LocalPosition().z, 0.5f);

    // Moving the text during its flight has to shift the rest of the path. From u = 0.5 to 0.9 the
    // curve adds (0.4, 0.8), which takes (13.5, 5) to (13.9, 5.8).
    text->Owner()->SetLocalPosition(text->Owner()->LocalPosition() + Vec3{10.0f, 0.0f, 0.0f});
    Frames(4);  // 1.125 s: u = 0.9
    EXPECT_FLOAT_EQ(text->Owner()->LocalPosition().x, 13.9f);
    EXPECT_FLOAT_EQ(text->Owner()->LocalPosition().y, 5.8f);
}

TEST_F(FloatingTextTest, DelayHidesTheTextsAndMovesOnlyTheTimesThatAreSet) {
    struct Case {
        const char* label;
        bool timed;
        float endShift;
        float fadeShift;
    };
    for (const Case& c : {Case{"timed", true, 0.3f, 0.3f}, Case{"untimed", false, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.label);
        FloatingTextBehaviour* text =
            c.timed ? Timed() : FloatingTextBehaviour::Create(parent, "Label", "7");
        text->SetDropShadow(true);
        text->SetIcon(std::make_shared<engine::ShapeSprite>());
        const float end = text->EndTime();
        const float fade = text->FadeStart();

        // The delay of 0.3 s falls between frames: after two steps, 0.25 s, the texts are still
        // hidden, and after the third, 0.375 s, they are back. The icon is visible all the while.
        // An untimed text must keep its end and fade values, or the delay would give it a life it
        // never had.
        text->Delay(0.3f);
        EXPECT_FLOAT_EQ(text->EndTime(), end + c.endShift);
        EXPECT_FLOAT_EQ(text->FadeStart(), fade + c.fadeShift);
        Frames(2);
        EXPECT_FALSE(Shown(text->TextMesh()));
        EXPECT_FALSE(Shown(text->TextShadow()));
        EXPECT_TRUE(Shown(text->IconRenderer()));
        Frames(1);
        EXPECT_TRUE(Shown(text->TextMesh()));
        EXPECT_TRUE(Shown(text->TextShadow()));
    }
}

TEST_F(FloatingTextTest, DelayedTextWithoutShadowShowsOnlyTheText) {
    FloatingTextBehaviour* text = Timed();
    text->Delay(0.125f);
    Frames(1);
    EXPECT_TRUE(Shown(text->TextMesh()));
    // The end of the delay restores what was on before it. Switching both texts on would give this
    // one a shadow nobody asked for.
    EXPECT_FALSE(Shown(text->TextShadow()));
}

TEST_F(FloatingTextTest, IconBecomesASquareAsHighAsTheTextJustLeftOfIt) {
    FloatingTextBehaviour* text = FloatingTextBehaviour::Create(parent, "Label", "88");
    auto sprite = std::make_shared<engine::ShapeSprite>();
    // Unequal sides prove that x and y are scaled separately: with a text height of 1 the scales
    // are 0.5 and 2, and both sides become 1.
    sprite->size = {2.0f, 0.5f};
    text->SetIcon(sprite);

    const engine::Vec2 size = text->Size();
    ASSERT_GT(size.y, 0.0f);
    const engine::SceneObject* icon = text->IconRenderer()->Owner();
    EXPECT_TRUE(icon->IsActiveSelf());
    EXPECT_FLOAT_EQ(icon->LocalScale().x * sprite->size.x, size.y);
    EXPECT_FLOAT_EQ(icon->LocalScale().y * sprite->size.y, size.y);
    // Half the text's width plus half the icon's side. For a text 2 wide and 1 high this is -1.5:
    // the icon covers -2 to -1 and touches the left edge of the centred text.
    EXPECT_FLOAT_EQ(icon->LocalPosition().x, -(size.x + size.y) / 2.0f);
    EXPECT_EQ(icon->LocalPosition().y, 0.0f);

    text->SetText("88888");
    // A longer string does not move the icon, since its place is worked out when the icon is set.
    // Code that changes the text has to set the icon again to have it fit.
    EXPECT_FLOAT_EQ(icon->LocalPosition().x, -(size.x + size.y) / 2.0f);

    text->SetText("");
    text->SetIcon(sprite);
    EXPECT_EQ(icon->LocalPosition(), Vec3{});

    text->SetIcon(nullptr);
    EXPECT_FALSE(icon->IsActiveSelf());
}

TEST_F(FloatingTextTest, ColourSizeAndStringGoWhereTheyBelong) {
    FloatingTextBehaviour* text = FloatingTextBehaviour::Create(parent, "Label", "1");
    text->SetTextColor({1.0f, 0.0f, 0.0f, 1.0f});
    text->SetTextSize(40);
    text->SetText("99");
    text->SetIconColor({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(text->TextMesh()->Tint(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The colour goes to the main text alone, while size and string go to the shadow too;
    // otherwise the two would not lie over each other.
    EXPECT_EQ(text->TextShadow()->Tint(), engine::Color::White());
    EXPECT_EQ(text->TextShadow()->FontSize(), 40);
    EXPECT_EQ(text->TextShadow()->Text(), "99");
    EXPECT_EQ(text->IconRenderer()->Tint(), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(FloatingTextTest, TimeLifeSetLaterEndsTheTextThen) {
    FloatingTextBehaviour* text = FloatingTextBehaviour::Create(parent, "Label", "1");
    text->AddEventHandler(FloatingTextBehaviour::Handler::Bind(&probe, &EndProbe::OnEnd));
    // Given in the same frame as the creation, 0.5 s is four steps: nothing has ended after three,
    // and the fourth announces the end.
    text->SetTimeLife(0.5f);
    Frames(3);
    EXPECT_TRUE(probe.ended.empty());
    Frames(1);
    EXPECT_EQ(probe.ended.size(), 1u);
}

TEST_F(FloatingTextTest, NothingIsMadeWithoutAUsableTemplate) {
    testing_support::LogCapture log;
    // An object without a FloatingTextBehaviour. Create has to answer null with a single error and
    // leave no half-made copy under the parent, which is counted after a step.
    engine::SceneObject* plain = world.CreateObject("Plain", shelf);
    EXPECT_EQ(FloatingTextBehaviour::Create(plain, parent, "Label", "1"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    world.Step();
    EXPECT_EQ(parent->ChildCount(), 0u);
}

}  // namespace
