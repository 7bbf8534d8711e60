/*
 * Checks what the interface hands to the renderer. A test builds rectangles under one canvas and
 * steps the world; the render and UI systems then fill an overlay list, which the null backend
 * keeps for the test to read. Positions are set in reference units and read back in screen pixels,
 * equal at 1280 x 720 and scaled on other viewports. The markup tests at the end need no world and
 * call the text stripper directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/OverlayList.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// A world drawn through the null backend with one canvas.
class UIDraw : public testing::Test {
protected:
    World world;
    NullRenderBackend backend;
    // The order of these members matters: the render system takes the world and the backend, and
    // the UI system takes the render system, so each must be built after what it refers to.
    RenderSystem render{world, &backend};
    UISystem ui{world, render};
    SceneObject* root = world.CreateObject("Canvas");
    UICanvas* canvas = root->AddComponent<UICanvas>();

    // A 100 x 50 rectangle with its bottom-left corner at (100, 200).
    SceneObject* Box(const char* name, SceneObject* parent = nullptr) {
        // The position counts from the parent's bottom-left corner, so a box inside another box
        // lands at (200, 400) on the canvas, not at (100, 200).
        SceneObject* o = world.CreateObject(name, parent ? parent : root);
        auto* r = o->AddComponent<UIRect>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta({100, 50});
        r->SetAnchoredPosition({100, 200});
        return o;
    }
    const OverlayList& Frame() {
        world.Step();
        return backend.LastOverlay();
    }
    // Items share one vertex array, and each owns the run that starts at its firstVertex. The
    // bounds start out empty, so the result covers the item's own vertices and nothing else.
    static Bounds2 Extent(const OverlayList& list, size_t item) {
        Bounds2 b;
        const OverlayItem& it = list.At(item);
        for (uint32_t i = 0; i < it.vertexCount; ++i) {
            b.Enclose(list.Vertices()[it.firstVertex + i].position);
        }
        return b;
    }
};

// The three items come out parent first, then the children in the order they were created. An
// image with no sprite becomes a plain shape, while one with a sprite is drawn as a named image.
TEST_F(UIDraw, ChildrenDrawOverParentsAndHiddenBranchesNotAtAll) {
    SceneObject* panel = Box("Panel");
    panel->AddComponent<UIImage>();
    SceneObject* icon = Box("Icon", panel);
    auto sprite = std::make_shared<ShapeSprite>();
    sprite->name = "icon_heal";
    icon->AddComponent<UIImage>()->SetSprite(sprite);
    Box("Label", panel)->AddComponent<UIText>()->SetText("Heal");

    const OverlayList& list = Frame();
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(0).kind, OverlayItem::Kind::SHAPE);
    EXPECT_EQ(list.At(1).kind, OverlayItem::Kind::IMAGE);
    EXPECT_EQ(list.At(1).image, "icon_heal");
    EXPECT_NEAR(list.At(1).pixelSize.x, 100.0f, kEps) << "rasterized at its drawn size";
    EXPECT_EQ(list.At(2).kind, OverlayItem::Kind::TEXT);
    EXPECT_EQ(list.At(2).text, "Heal");

    panel->SetActive(false);
    EXPECT_EQ(Frame().Size(), 0u);
}

TEST_F(UIDraw, ImagesAreRasterizedAtTheScaledSizeOnOtherScreens) {
    auto sprite = std::make_shared<ShapeSprite>();
    sprite->name = "joystick_base";
    Box("Base")->AddComponent<UIImage>()->SetSprite(sprite);
    // Twice the reference size each way, so the 100 x 50 box must be rasterized at 200 x 100
    // rather than stretched from a smaller picture.
    backend.SetViewportSize({2560, 1440});
    const OverlayList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(list.At(0).pixelSize.x, 200.0f, kEps);
    EXPECT_NEAR(list.At(0).pixelSize.y, 100.0f, kEps);
    EXPECT_NEAR(canvas->Scale(), 2.0f, kEps) << "the canvas follows the picture's size";
}

struct FillCase {
    const char* name;
    UIImage::FillMethod method;
    float amount;
    Bounds2 extent;  // of the drawn part, for the box at (100, 200) sized 100 x 50
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// FillCase; a failing case is then reported by name instead of as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because UIDraw already derives from testing::Test; TestWithParam would
// bring in a second Test base.
class UIImageFill : public UIDraw, public testing::WithParamInterface<FillCase> {};

TEST_P(UIImageFill, CutsThePictureToTheFilledShare) {
    auto* image = Box("Bar")->AddComponent<UIImage>();
    image->SetFillMethod(GetParam().method);
    image->SetFillAmount(GetParam().amount);
    const OverlayList& list = Frame();
    // An empty extent stands for no item at all, so this has to return before item 0 is read.
    if (GetParam().extent.IsEmpty()) {
        EXPECT_EQ(list.Size(), 0u);
        return;
    }
    ASSERT_EQ(list.Size(), 1u);
    const Bounds2 b = Extent(list, 0);
    EXPECT_NEAR(b.min.x, GetParam().extent.min.x, kEps);
    EXPECT_NEAR(b.min.y, GetParam().extent.min.y, kEps);
    EXPECT_NEAR(b.max.x, GetParam().extent.max.x, kEps);
    EXPECT_NEAR(b.max.y, GetParam().extent.max.y, kEps);
}

// A quarter of the width 100 ends at x = 125, and half of the height 50 ends at y = 225. The
// radial sweep turns about the centre (150, 225), so its first quarter fills just the top-right
// part.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIImageFill,
    testing::Values(FillCase{"horizontal keeps the left", UIImage::FillMethod::HORIZONTAL, 0.25f,
                             Bounds2::FromMinMax({100, 200}, {125, 250})},
                    FillCase{"vertical keeps the bottom", UIImage::FillMethod::VERTICAL, 0.5f,
                             Bounds2::FromMinMax({100, 200}, {200, 225})},
                    // A quarter sweep clockwise from twelve o'clock: centre, top-centre to
                    // right-centre, through the top-right corner.
                    FillCase{"radial quarter", UIImage::FillMethod::RADIAL, 0.25f,
                             Bounds2::FromMinMax({150, 225}, {200, 250})},
                    FillCase{"radial full", UIImage::FillMethod::RADIAL, 1.0f,
                             Bounds2::FromMinMax({100, 200}, {200, 250})},
                    FillCase{"empty draws nothing", UIImage::FillMethod::RADIAL, 0.0f, Bounds2{}}));

TEST_F(UIDraw, FillAmountIsHeldWithinZeroAndOne) {
    auto* image = Box("Bar")->AddComponent<UIImage>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
}

// The box's top-right corner is (200, 250) in reference units. A 640 x 360 screen halves that to
// (100, 125), and the font size from 20 to 10.
TEST_F(UIDraw, TextSitsOnItsAnchorAndScalesWithTheCanvas) {
    auto* text = Box("Label")->AddComponent<UIText>();
    text->SetText("<color=#FFFFFF>7</color>/30");
    text->SetAnchor(TextAnchor::UPPER_RIGHT);
    text->SetFontSize(20);
    backend.SetViewportSize({640, 360});
    const OverlayList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.At(0).text, "7/30") << "rich text shows the words only";
    EXPECT_NEAR(list.At(0).origin.x, 100.0f, kEps) << "top-right corner at half scale";
    EXPECT_NEAR(list.At(0).origin.y, 125.0f, kEps);
    EXPECT_NEAR(list.At(0).textSettings.emSize, 10.0f, kEps);
}

struct MarkupCase {
    const char* text;
    const char* shown;
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.text;
}

class UITextMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(UITextMarkup, StripsOnlyTheTagsItKnows) {
    std::string out;
    UIText::StripMarkup(GetParam().text, out);
    EXPECT_EQ(out, GetParam().shown);
}

// Glyphs are counted in the stripped text, so "2" is glyph 0 and needs no run of its own. A tag's
// alpha multiplies the label's: 0x80 gives 128/255 x 0.5, about 0.25. The two closing tags at the
// end both fall at glyph 7, just past the last letter, and leave a single run there.
TEST(UITextColours, ColourTagsColourTheirWordsAndCloseBackToTheLabelColour) {
    std::string shown;
    std::vector<TextColorRun> runs;
    const Color base{1, 0.8f, 0, 0.5f};
    UIText::StripMarkup(
        "2<color=#FFFFFF>/3</color> x<color=#FF000080>y<color=bad>z</color></color>", shown, &runs,
        base);
    EXPECT_EQ(shown, "2/3 xyz");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].firstGlyph, 1u);  // "/3" white, at the label's alpha
    EXPECT_EQ(runs[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(runs[1].firstGlyph, 3u);  // " x" back in the label's colour
    EXPECT_EQ(runs[1].color, base);
    EXPECT_EQ(runs[2].firstGlyph, 5u);  // "y" red, half transparent on top
    EXPECT_NEAR(runs[2].color.a, 0.5f * 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(runs[3].color, runs[2].color) << "an unreadable colour keeps the one around it";
    EXPECT_EQ(runs[4].firstGlyph, 7u);
}

// A lone "<", an unknown tag and a tag with no closing bracket must come through unchanged, so
// that ordinary text is not swallowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UITextMarkup,
    testing::Values(MarkupCase{"2<color=#FFFFFF>/3</color>", "2/3"},
                    MarkupCase{"<b>bold</b> <i>it</i> <size=40>big</size>", "bold it big"},
                    MarkupCase{"<material=2>m</material>", "m"},
                    MarkupCase{"a < b <unknown> c", "a < b <unknown> c"},
                    MarkupCase{"<color=#FF0000 unclosed", "<color=#FF0000 unclosed"}));

}  // namespace
}  // namespace engine
