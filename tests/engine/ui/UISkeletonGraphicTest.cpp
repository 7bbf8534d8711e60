/*
 * Checks that a skeleton drawn as part of the interface lands at the right place, size and colour
 * on the screen. A small model is loaded from JSON text and given to an animator; the graphic on
 * the same object turns the pose into overlay vertices when the world steps, and the test measures
 * them in the null backend's list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISkeletonGraphic.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// One green box 1 unit wide and 2 high, standing on the skeleton's origin.
constexpr const char* kSkeleton = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": [ { "name": "default", "attachments": [
    { "slot": "body", "name": "body", "shape": "rectangle", "size": [1, 2], "offset": [0, 1],
      "color": "#00ff00" } ]}]
})";

TEST(UISkeletonGraphic, DrawsThePoseOnTheRectanglesPivotAtItsUnitScale) {
    World world;
    NullRenderBackend backend({640, 360});  // half the reference size: scale 0.5
    RenderSystem render(world, &backend);
    UISystem ui(world, render);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UICanvas>();
    SceneObject* hero = world.CreateObject("Hero", canvas);
    hero->SetLocalPosition({7, 3, 0});  // the node's own placement plays no part on the canvas
    auto* rect = hero->AddComponent<UIRect>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({400, 400});
    rect->SetAnchoredPosition({400, 100});
    std::string error;
    auto model = SkeletonLoader::LoadText(kSkeleton, "box", error);
    // Stops the test with the loader's own message, since everything below needs the model.
    ASSERT_NE(model, nullptr) << error;
    hero->AddComponent<SkeletonAnimator>(model);
    auto* graphic = hero->AddComponent<UISkeletonGraphic>();
    // One skeleton unit becomes 100 canvas units, which the half-size screen turns into 50 pixels.
    // The box is 1 wide and 2 high, with its middle 1 above the origin, so it covers 50 x 100
    // pixels and stands on the origin: x from 300 - 25 to 300 + 25, y from 50 to 150.
    graphic->SetUnitScale(100);
    graphic->SetColor({1, 1, 1, 0.5f});

    world.Step();
    world.Step();
    const OverlayList& list = backend.LastOverlay();
    ASSERT_EQ(list.Size(), 1u);
    Bounds2 drawn;
    for (uint32_t i = 0; i < list.At(0).vertexCount; ++i) {
        const OverlayVertex& v = list.Vertices()[list.At(0).firstVertex + i];
        drawn.Enclose(v.position);
        EXPECT_EQ(v.color, Color(0, 1, 0, 0.5f)) << "slot colour times the graphic's";
    }
    // Pivot (0.5, 0) of the rectangle: canvas (600, 100), screen (300, 50); 50 points a unit.
    EXPECT_NEAR(drawn.min.x, 275.0f, 1e-3f);
    EXPECT_NEAR(drawn.max.x, 325.0f, 1e-3f);
    EXPECT_NEAR(drawn.min.y, 50.0f, 1e-3f);
    EXPECT_NEAR(drawn.max.y, 150.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
