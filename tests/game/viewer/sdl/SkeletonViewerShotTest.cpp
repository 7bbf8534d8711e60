/*
 * Draws the viewer's zombie through a real SDL window on a virtual X display and checks the
 * picture read back. The display starts once for the suite, and SetUp builds the scene and opens
 * the window on it. A test captures a frame to a PNG, projects the skeleton mesh's bounds through
 * the main camera into a pixel box, and compares where green pixels fall with that box. If the
 * display cannot start, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/WorldData.h"
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#include "engine/app/sdl/XvfbDisplay.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/viewer/SkeletonViewer.h"
#include "support/sdl/PngPicture.h"

namespace {

using engine::Vec2;

// Serves as both logical and window size, so a camera pixel is also a pixel of the screenshot,
// with no scaling between.
constexpr Vec2 kLogical{640, 360};

using Shot = test_support::PngPicture;

// The zombie's skin: clearly green, unlike the sky, the ground, the shadow and the labels.
bool IsZombieSkin(uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF);
    const int g = static_cast<int>(rgb >> 8 & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return g > r + 25 && g > b + 40;
}

// Screen pixels of a world box, clipped to the picture.
struct PixelBox {
    // The right and bottom edges are exclusive, so the area is a plain product and a box clipped
    // away entirely has area 0.
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

class SkeletonViewerShot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<engine::XvfbDisplay>();
        // On failure the pointer is dropped and the reason kept; SetUp takes the empty pointer as
        // the sign to skip.
        if (!xvfb_->Start(xvfbError_)) {
            xvfb_.reset();
        }
    }
    static void TearDownTestSuite() { xvfb_.reset(); }

    void SetUp() override {
        if (!xvfb_) {
            GTEST_SKIP() << xvfbError_;
        }
        // The software renderer gives the same pixels on every machine.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Keeps SDL from presenting the window surface through 3D acceleration. Both hints must be
        // set before Open, because SDL reads them while creating the renderer and the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        std::string error;
        ASSERT_TRUE(game::SkeletonViewer::Build(world_, data_.Templates(), "zombie1", error))
            << error;
        engine::WindowFrontEnd::Settings settings;
        settings.logicalSize = kLogical;
        settings.windowSize = kLogical;
        ASSERT_TRUE(window_.Open(settings, error)) << error;
    }
    void TearDown() override {
        window_.Close();
        // Hints belong to the whole process, so they are put back for tests that run later.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    // Shows `frames` frames in the window and reads the last one back.
    Shot Capture(uint64_t frames, const char* name) {
        // The process id keeps test processes running side by side from overwriting each other's
        // picture.
        const std::string path = testing::TempDir() + "eightlanes_viewer_" + name + "_" +
                                 std::to_string(getpid()) + ".png";
        engine::WindowFrontEnd::RunSettings run;
        run.frames = frames;
        run.screenshotPath = path;
        std::string error;
        // EXPECT rather than ASSERT, which returns without a value and so cannot be used in a
        // function that returns a Shot.
        EXPECT_TRUE(window_.Run(world_, render_, run, error)) << error;
        Shot shot = Shot::Load(path);
        std::remove(path.c_str());
        return shot;
    }

    // Where the skeleton's triangles are on the screen this frame.
    PixelBox SkeletonBox(const Shot& shot) const {
        // Reads the world as it stands, so the box matches the shot only if no step has come since
        // the capture.
        const engine::Bounds2 world = game::SkeletonViewer::FindSkeleton(world_)
                                          ->FindComponent<engine::MeshDrawable>()
                                          ->WorldBounds();
        const engine::OrthoCamera* camera = engine::OrthoCamera::Main(world_);
        // World y grows upwards and pixel y downwards, so the top left corner pairs the smallest x
        // with the largest y.
        const Vec2 topLeft = camera->WorldToPixel(Vec2{world.min.x, world.max.y});
        const Vec2 bottomRight = camera->WorldToPixel(Vec2{world.max.x, world.min.y});
        auto clamp = [](float v, int hi) { return std::max(0, std::min(hi, static_cast<int>(v))); };
        // Adding 1 keeps the partly covered last pixel inside the exclusive edge: 120.4 becomes
        // 121, so column 120 counts.
        return {clamp(topLeft.x, shot.width), clamp(topLeft.y, shot.height),
                clamp(bottomRight.x + 1, shot.width), clamp(bottomRight.y + 1, shot.height)};
    }

    // Skin pixels inside the skeleton's box, and outside it.
    static std::pair<int, int> CountSkin(const Shot& shot, const PixelBox& box) {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (IsZombieSkin(shot.At(x, y))) {
                    ++(box.Contains(x, y) ? inside : outside);
                }
            }
        }
        return {inside, outside};
    }

    static std::unique_ptr<engine::XvfbDisplay> xvfb_;
    static std::string xvfbError_;

    engine::World world_;
    engine::NullRenderBackend null_;
    engine::RenderSystem render_{world_, &null_};
    engine::PhysicsWorld2D physics_{world_};
    engine::WorldData data_{world_, physics_.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                            game::RegisterGameComponentTypes};
    engine::SdlWindowFrontEnd window_;
};

std::unique_ptr<engine::XvfbDisplay> SkeletonViewerShot::xvfb_;
std::string SkeletonViewerShot::xvfbError_;

TEST_F(SkeletonViewerShot, TheZombieStandsWhereItsSkeletonIs) {
    const Shot shot = Capture(30, "standing");
    ASSERT_EQ(shot.width, static_cast<int>(kLogical.x));
    const PixelBox box = SkeletonBox(shot);
    ASSERT_GT(box.Area(), 0);
    // The box is about one world unit tall: a good part of the picture's height.
    EXPECT_GT(box.y1 - box.y0, shot.height / 3);
    const auto [inside, outside] = CountSkin(shot, box);
    EXPECT_GT(inside, box.Area() / 10) << "head, arms and legs show green skin";
    EXPECT_EQ(outside, 0) << "nothing green is drawn away from the skeleton";

    // The head is on top: skin in the upper fifth of the box, and dark eyes in it.
    int headSkin = 0;
    int dark = 0;
    for (int y = box.y0; y < box.y0 + (box.y1 - box.y0) / 5; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            headSkin += IsZombieSkin(shot.At(x, y)) ? 1 : 0;
            // The mask keeps the top two bits of each channel, so a pixel is dark when red, green
            // and blue are each below 64.
            dark += (shot.At(x, y) & 0xC0C0C0) == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(headSkin, 50);
    EXPECT_GT(dark, 5) << "the eyes";
}

TEST_F(SkeletonViewerShot, TheDeadZombieLiesOnTheGround) {
    // Idle 4 s, walk 3.6 s, attack 3 s, then 1.4 s of falling: step there without the window.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // The times add up to 12 s, 720 frames, the end of the fall. The last pose is then held
        // for 1 s, and the two captured frames lie within it. Other durations in the skeleton
        // would need another count.
        world_.Step();
    }
    const Shot shot = Capture(2, "dead");
    const PixelBox box = SkeletonBox(shot);
    ASSERT_GT(box.Area(), 0);
    EXPECT_GT(box.x1 - box.x0, 2 * (box.y1 - box.y0)) << "lying, longer than high";
    const engine::OrthoCamera* camera = engine::OrthoCamera::Main(world_);
    const float ground = camera->WorldToPixel(Vec2{0, 0}).y;
    // The tolerance is 0.06 world units turned into pixels, so it follows the camera's zoom.
    EXPECT_NEAR(box.y1, ground, 0.06f * camera->View().PixelsPerUnit()) << "on the ground line";
    const auto [inside, outside] = CountSkin(shot, box);
    EXPECT_GT(inside, box.Area() / 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
