#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// The three window shapes the layout must survive, with where the 1280 x 720 reference area
// lands on each.
struct ShapeCase {
    const char* name;
    Vec2 screen;
    float scale;
    Vec2 origin;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// A canvas with a stick area pinned to the bottom-left corner, a top bar stretched along the
// top edge and a button pinned to the bottom-right corner.
class UILayoutShapes : public testing::TestWithParam<ShapeCase> {
protected:
    World world;
    SceneObject* root = world.CreateObject("Canvas");
    UICanvas* canvas = root->AddComponent<UICanvas>();

    UIRect* Rect(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                 Vec2 position, SceneObject* parent = nullptr) {
        auto* r = world.CreateObject(name, parent ? parent : root)->AddComponent<UIRect>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
};

void ExpectBox(const Bounds2& b, Vec2 min, Vec2 max, const char* what) {
    EXPECT_NEAR(b.min.x, min.x, kEps) << what;
    EXPECT_NEAR(b.min.y, min.y, kEps) << what;
    EXPECT_NEAR(b.max.x, max.x, kEps) << what;
    EXPECT_NEAR(b.max.y, max.y, kEps) << what;
}

TEST_P(UILayoutShapes, KeepTheReferenceLayoutWholeAndCentred) {
    const ShapeCase& c = GetParam();
    canvas->SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->Scale(), c.scale, kEps);
    EXPECT_NEAR(canvas->Origin().x, c.origin.x, kEps);
    EXPECT_NEAR(canvas->Origin().y, c.origin.y, kEps);

    UIRect* stick = Rect("Stick", {0, 0}, {0, 0}, {0, 0}, {500, 500}, {20, 10});
    UIRect* bar = Rect("TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 80}, {0, -10});
    UIRect* button = Rect("Jump", {1, 0}, {1, 0}, {1, 0}, {120, 120}, {-30, 30});
    UIRect* label = Rect("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, bar->Owner());

    // In reference units the layout never changes...
    ExpectBox(stick->CanvasRect(), {20, 10}, {520, 510}, "stick");
    ExpectBox(bar->CanvasRect(), {20, 630}, {1260, 710}, "bar stretched, 20 in at each side");
    ExpectBox(button->CanvasRect(), {1130, 30}, {1250, 150}, "button from the right corner");
    ExpectBox(label->CanvasRect(), {30, 640}, {1250, 700}, "label inside the bar");

    // ...and on the screen it is the same picture scaled into the letterbox.
    const auto screen = [&](Vec2 p) { return c.origin + p * c.scale; };
    ExpectBox(stick->ScreenRect(), screen({20, 10}), screen({520, 510}), "stick on screen");
    ExpectBox(button->ScreenRect(), screen({1130, 30}), screen({1250, 150}), "button on screen");
    EXPECT_TRUE(button->Contains(screen({1190, 90})));
    EXPECT_FALSE(button->Contains(screen({1100, 90})));
    // Nothing of the layout falls off the screen.
    EXPECT_GE(bar->ScreenRect().min.x, 0.0f);
    EXPECT_LE(bar->ScreenRect().max.y, c.screen.y + kEps);
    EXPECT_LE(button->ScreenRect().max.x, c.screen.x + kEps);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UILayoutShapes,
                         testing::Values(ShapeCase{"reference 1280x720", {1280, 720}, 1.0f, {0, 0}},
                                         ShapeCase{
                                             "tall 720x1280", {720, 1280}, 0.5625f, {0, 437.5f}},
                                         ShapeCase{"wide 2560x720", {2560, 720}, 1.0f, {640, 0}}));

// Screen points into a rectangle's local frame (reference units from its pivot) and back.
struct ConversionCase {
    const char* name;
    Vec2 screen;
    Vec2 pivot;
    Vec2 screenPoint;
    Vec2 local;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class UILocalConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(UILocalConversion, CountsFromThePivotInReferenceUnits) {
    const ConversionCase& c = GetParam();
    World world;
    SceneObject* root = world.CreateObject("Canvas");
    root->AddComponent<UICanvas>()->SetScreenSize(c.screen);
    auto* area = world.CreateObject("Area", root)->AddComponent<UIRect>();
    area->SetAnchors({0, 0}, {0, 0});
    area->SetPivot(c.pivot);
    area->SetSizeDelta({600, 600});
    area->SetAnchoredPosition({0, 0});
    Vec2 local;
    ASSERT_TRUE(area->ScreenToLocal(c.screenPoint, local));
    EXPECT_NEAR(local.x, c.local.x, kEps);
    EXPECT_NEAR(local.y, c.local.y, kEps);
    const Vec2 back = area->LocalToScreen(local);
    EXPECT_NEAR(back.x, c.screenPoint.x, kEps);
    EXPECT_NEAR(back.y, c.screenPoint.y, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UILocalConversion,
    testing::Values(
        ConversionCase{"corner pivot", {1280, 720}, {0, 0}, {250, 250}, {250, 250}},
        // The pivot moves the rectangle around its anchor; local points still count from it.
        ConversionCase{"centre pivot", {1280, 720}, {0.5f, 0.5f}, {250, 250}, {250, 250}},
        // Tall: scale 0.5625, the area's corner at (0, 437.5).
        ConversionCase{"tall screen", {720, 1280}, {0, 0}, {140.625f, 578.125f}, {250, 250}},
        ConversionCase{"wide screen", {2560, 720}, {0, 0}, {890, 250}, {250, 250}}));

TEST(UIRectWithoutCanvas, RefusesConversionsAndHits) {
    World world;
    auto* loose = world.CreateObject("Loose")->AddComponent<UIRect>();
    Vec2 local;
    EXPECT_FALSE(loose->ScreenToLocal({10, 10}, local));
    EXPECT_FALSE(loose->Contains({0, 0}));

    SceneObject* root = world.CreateObject("Canvas");
    root->AddComponent<UICanvas>()->SetScreenSize({0, 0});
    auto* flat = world.CreateObject("Flat", root)->AddComponent<UIRect>();
    EXPECT_FALSE(flat->ScreenToLocal({10, 10}, local)) << "a zero-size screen has no scale";
}

}  // namespace
}  // namespace engine
