/*
 * Checks the outline made of eight dark copies set around a text, from its parts up to a whole
 * scene. The first two tests call the direction and thickness functions alone, without a world.
 * The fixture then builds a camera and a text with its outline, and its test steps the world so
 * that the copies appear, then changes the text and steps again to see them follow.
 */
#include "game/effects/TextOutlineBehaviour.h"

#include <gtest/gtest.h>

#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::TextOutlineBehaviour;

TEST(TextOutlineOffsets, GoRoundClockwiseFromTheTop) {
    struct Case {
        int i;
        Vec3 offset;
    };
    // The expected values agree with the C++ remainder of i by 8: 13 % 8 is 5 and -8 % 8 is 0,
    // while -1 % 8 stays -1, which is none of the eight directions and gives no offset.
    for (const Case& c :
         {Case{0, {0, 1, 0}}, Case{1, {1, 1, 0}}, Case{2, {1, 0, 0}}, Case{3, {1, -1, 0}},
          Case{4, {0, -1, 0}}, Case{5, {-1, -1, 0}}, Case{6, {-1, 0, 0}}, Case{7, {-1, 1, 0}},
          Case{8, {0, 1, 0}}, Case{13, {-1, -1, 0}}, Case{-1, {0, 0, 0}}, Case{-8, {0, 1, 0}}}) {
        EXPECT_EQ(TextOutlineBehaviour::GetOffset(c.i), c.offset) << c.i;
    }
}

TEST(TextOutlineThickness, DoublesOnLargeScreensWhenResolutionDependant) {
    struct Case {
        bool dependant;
        Vec2 screen;
        float pixels;
    };
    // Either side can cause the doubling: 600 x 1280 gets its 2 pixels through the height, while a
    // width of 1024 still stays at 1.
    for (const Case& c : {Case{true, {1280, 720}, 2.0f}, Case{true, {1024, 600}, 1.0f},
                          Case{true, {600, 1280}, 2.0f}, Case{false, {1280, 720}, 1.0f}}) {
        TextOutlineBehaviour outline;
        outline.resolutionDependant = c.dependant;
        EXPECT_EQ(outline.Thickness(c.screen), c.pixels) << c.screen.x << "x" << c.screen.y;
    }
}

// A half-transparent text under a camera of 72 pixels per unit on a 1280 x 720 screen.
class TextOutlineTest : public testing::Test {
protected:
    engine::World world;
    // Built from world, so it must stay declared after it: members are initialised in order of
    // declaration.
    engine::RenderSystem render{world};
    engine::TextDrawable* text = nullptr;
    TextOutlineBehaviour* outline = nullptr;

    TextOutlineTest() {
        world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
        engine::SceneObject* node = world.CreateObject("Damage");
        node->SetLocalPosition({1.0f, 2.0f, 0.5f});
        text = node->AddComponent<engine::TextDrawable>();
        text->SetText("42");
        text->SetFontSize(30);
        text->SetTint({1.0f, 0.8f, 0.2f, 0.5f});
        text->SetSortingLayer("Actor");
        text->SetSortingOrder(10);
        outline = node->AddComponent<TextOutlineBehaviour>();
        outline->resolutionDependant = true;
    }
};

TEST_F(TextOutlineTest, EightCopiesFollowTheTextBehindItAndFadeFaster) {
    world.Step();
    engine::SceneObject* node = text->Owner();
    ASSERT_EQ(node->ChildCount(), 8u);
    const float pixel = 1.0f / 72.0f;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* child = node->Child(i);
        EXPECT_EQ(child->Name(), "outline");
        const auto* copy = child->FindComponent<engine::TextDrawable>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Text(), "42");
        EXPECT_EQ(copy->FontSize(), 30);
        // The text's alpha of 0.5 leaves 0.25 on each copy, so the outline is fainter than the
        // text it surrounds.
        EXPECT_EQ(copy->Tint(), engine::Color(0.0f, 0.0f, 0.0f, 0.25f));
        EXPECT_EQ(copy->SortingLayer(), "Actor");
        EXPECT_EQ(copy->SortingOrder(), 9);
        const Vec3 offset = TextOutlineBehaviour::GetOffset(static_cast<int>(i));
        // Two pixels are 2 / 72, about 0.028 units. Copy 1 has offset (1, 1), so it is expected
        // near (1.028, 2.028).
        EXPECT_NEAR(child->WorldPosition().x, 1.0f + offset.x * 2.0f * pixel, 1e-4f);
        EXPECT_NEAR(child->WorldPosition().y, 2.0f + offset.y * 2.0f * pixel, 1e-4f);
        EXPECT_EQ(child->WorldPosition().z, 0.5f);
    }

    text->SetText("43");
    node->SetLocalPosition({-3.0f, 0.0f, 0.5f});
    world.Step();
    const engine::SceneObject* top = node->Child(0);
    EXPECT_EQ(top->FindComponent<engine::TextDrawable>()->Text(), "43");
    EXPECT_NEAR(top->WorldPosition().x, -3.0f, 1e-4f);
    EXPECT_NEAR(top->WorldPosition().y, 2.0f * pixel, 1e-4f);
    // The second step must not add another set of copies to the first.
    EXPECT_EQ(node->ChildCount(), 8u);
}

}  // namespace
