/*
 * Checks the mapping between world and screen points, first on plain OrthoView values and then
 * through a camera component in a running world. The view cases convert both ways and include
 * sizes that could lead to a division by zero. The camera test steps a world with a null backend,
 * so the centre comes from the node chain and the viewport from the backend, and then checks which
 * camera counts as the main one. OrthoView counts screen rows from the top, while the camera's
 * WorldToScreen counts from the bottom.
 */
#include <gtest/gtest.h>

#include <ostream>
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace {

using engine::OrthoView;
using engine::Vec2;

constexpr float kEps = 1e-3f;

struct ViewCase {
    const char* what;
    OrthoView view;
    Vec2 world;
    Vec2 screen;
};

// Names the case in test output.
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.what;
}

class OrthoViewConversions : public testing::TestWithParam<ViewCase> {};

TEST_P(OrthoViewConversions, MapBothWaysAndRoundTrip) {
    const ViewCase& c = GetParam();
    const Vec2 screen = c.view.WorldToScreen(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, kEps) << c.what;
    EXPECT_NEAR(screen.y, c.screen.y, kEps) << c.what;
    // Starts from the expected screen point, not the computed one, so an error in one direction
    // cannot cancel an error in the other.
    const Vec2 back = c.view.ScreenToWorld(c.screen);
    EXPECT_NEAR(back.x, c.world.x, kEps) << c.what;
    EXPECT_NEAR(back.y, c.world.y, kEps) << c.what;
}

// 1280 x 720 showing 5 units above and below the centre: 72 pixels per unit.
OrthoView View(Vec2 center, float halfHeight = 5.0f, Vec2 size = {1280, 720}) {
    OrthoView v;
    v.center = center;
    v.halfHeight = halfHeight;
    v.viewportSize = size;
    return v;
}

// Scale is viewport height over twice the half height: 720 / 2 = 360 pixels per unit when zoomed
// in, and 800 / 8 = 100 in portrait, where (3, 2) is one unit right of the centre and lands at 300
// + 100 = 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrthoViewConversions,
    testing::Values(ViewCase{"centre", View({0, 0}), {0, 0}, {640, 360}},
                    ViewCase{"top-left corner", View({0, 0}), {-640.0f / 72, 5}, {0, 0}},
                    ViewCase{"world y up is screen y down", View({0, 0}), {1, -1}, {712, 432}},
                    ViewCase{"moved centre", View({-6.25f, -1}), {-6.25f, 4}, {640, 0}},
                    ViewCase{"zoomed in", View({0, 0}, 1.0f), {1, 0}, {640 + 360, 360}},
                    ViewCase{
                        "portrait viewport", View({2, 2}, 4.0f, {600, 800}), {3, 2}, {400, 400}}),
    [](const testing::TestParamInfo<ViewCase>& p) { return "Case" + std::to_string(p.index); });

TEST(OrthoView, DegenerateViewsDoNotDivideByZero) {
    OrthoView flat = View({1, 2}, 5.0f, {100, 0});
    EXPECT_EQ(flat.PixelsPerUnit(), 0.0f);
    // With a scale of zero there is no inverse, so any screen point maps to the view's centre.
    EXPECT_EQ(flat.ScreenToWorld({50, 50}), (Vec2{1, 2}));
    // A zero half height must still give a finite, non-zero scale, or this small offset would not
    // survive the round trip.
    OrthoView pinhole = View({0, 0}, 0.0f);
    const Vec2 back = pinhole.ScreenToWorld(pinhole.WorldToScreen({0.0005f, 0}));
    EXPECT_NEAR(back.x, 0.0005f, 1e-6f);
}

TEST(OrthoCamera, CentresOnItsNodeAndFollowsTheBackendViewport) {
    engine::World world;
    engine::NullRenderBackend backend({800, 600});
    engine::RenderSystem render(world, &backend);
    EXPECT_EQ(engine::OrthoCamera::Main(world), nullptr);

    engine::SceneObject* rig = world.CreateObject("rig");
    rig->SetLocalPosition({10, 0, 0});
    engine::SceneObject* node = world.CreateObject("camera", rig);
    node->SetLocalPosition({0, 2, -10});
    auto* camera = node->AddComponent<engine::OrthoCamera>();
    camera->SetHalfHeight(3.0f);
    ASSERT_EQ(engine::OrthoCamera::Main(world), camera);

    world.Step();
    EXPECT_EQ(camera->ViewportSize(), (Vec2{800, 600}));
    // The rig's (10, 0) plus the camera's local (0, 2) gives the centre.
    EXPECT_EQ(backend.LastList().View().center, (Vec2{10, 2}));
    // Half height 3 on 600 rows is 100 pixels per unit, so y = 5, three units above the centre at
    // 2, is exactly the top edge.
    const Vec2 top = camera->WorldToScreen(engine::Vec3{10, 5, 0});
    EXPECT_NEAR(top.x, 400.0f, kEps);
    EXPECT_NEAR(top.y, 600.0f, kEps) << "screen points count from the bottom edge";
    EXPECT_NEAR(camera->WorldToPixel(Vec2{10, 5}).y, 0.0f, kEps) << "image rows from the top";
    const Vec2 back = camera->ScreenToWorld(Vec2{400, 600});
    EXPECT_NEAR(back.x, 10.0f, kEps);
    EXPECT_NEAR(back.y, 5.0f, kEps);

    // A second camera does not take over; the first one leaving hands over to it.
    auto* second = world.CreateObject("second")->AddComponent<engine::OrthoCamera>();
    EXPECT_EQ(engine::OrthoCamera::Main(world), camera);
    // Deactivating the node is enough; the handover is visible at once, without another step.
    node->SetActive(false);
    EXPECT_EQ(engine::OrthoCamera::Main(world), second);
}

}  // namespace
