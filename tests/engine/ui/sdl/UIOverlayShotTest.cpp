/*
 * Draws a UI canvas into a surface in memory and reads single pixels back. A test adds images with
 * Picture, steps the world so that the UI is rendered, and then samples the result with At. Canvas
 * units, logical pixels and surface pixels are tied together by the constants below: one canvas
 * unit is one logical pixel and kScale surface pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;

constexpr int kLogicalW = 320;
constexpr int kLogicalH = 180;
constexpr int kScale = 2;  // the window shows the logical picture twice as large

// A software renderer drawing a 320 x 180 logical picture into a 640 x 360 surface, with a
// canvas whose reference area is the logical picture.
class UIOverlayShot : public testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kLogicalW * kScale, kLogicalH * kScale, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // 320 x 180 fits into 640 x 360 at exactly 2 on both axes, so there are no bars at the
        // edges and At can convert by a plain multiplication.
        SDL_RenderSetLogicalSize(renderer_, kLogicalW, kLogicalH);
        backend_ =
            std::make_unique<engine::SdlRenderBackend>(renderer_, Vec2{kLogicalW, kLogicalH});
        render_ = std::make_unique<engine::RenderSystem>(world, backend_.get());
        ui_ = std::make_unique<engine::UISystem>(world, *render_);
        auto* camera = world.CreateObject("Camera")->AddComponent<engine::OrthoCamera>();
        camera->SetBackground({0, 0, 0, 1});
        canvas_ = world.CreateObject("Canvas");
        canvas_->AddComponent<engine::UICanvas>()->SetReferenceResolution({kLogicalW, kLogicalH});
    }

    void TearDown() override {
        // Taken down in the reverse of SetUp: the UI system was given the render system, that one
        // the backend, the backend the renderer, and the renderer draws into the surface.
        ui_.reset();
        render_.reset();
        backend_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    engine::UIImage* Picture(const char* name, Vec2 at, Vec2 size) {
        engine::SceneObject* o = world.CreateObject(name, canvas_);
        auto* r = o->AddComponent<engine::UIRect>();
        // With both anchors and the pivot at the corner, the position is the picture's bottom-left
        // corner and the size delta its whole size.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        // The sprite carries nothing but a name, and this name picks the picture to draw.
        auto sprite = std::make_shared<engine::ShapeSprite>();
        sprite->name = name;
        auto* image = o->AddComponent<engine::UIImage>();
        image->SetSprite(sprite);
        return image;
    }

    // The colour at a point of the canvas (bottom-left origin), as 0xRRGGBB.
    uint32_t At(Vec2 canvasPoint) {
        const int x = static_cast<int>(canvasPoint.x) * kScale;
        // Surface rows run downwards, so y is flipped: the point (40, 40) is read at x = 80, y =
        // (180 - 40) * 2 = 280. The height must be 1 to 180, since 0 would give row 360, one past
        // the last.
        const int y = (kLogicalH - static_cast<int>(canvasPoint.y)) * kScale;
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        // The format packs a pixel as 0xAARRGGBB; the mask drops the alpha.
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

    engine::World world;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderBackend> backend_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::UISystem> ui_;
    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(UIOverlayShot, PicturesAreRasterizedAtTheirSizeOnTheWindowAndDrawnOverTheWorld) {
    Picture("ability_heal", {20, 20}, {40, 40});
    // Nothing reaches the surface until the world is stepped.
    world.Step();
    EXPECT_TRUE(backend_->Pictures().Holds("ability_heal", 80, 80))
        << "40 logical pixels at the window's scale of 2";
    EXPECT_EQ(At({40, 40}), 0xFFFFFFu) << "the white cross in the middle of the heal icon";
    EXPECT_NE(At({24, 40}), 0x000000u) << "the green tile around it";
    // The picture covers 20 to 60 on both axes, so this point lies outside it.
    EXPECT_EQ(At({100, 100}), 0x000000u) << "the world's background elsewhere";
    world.Step();
    EXPECT_EQ(backend_->Pictures().Size(), 1u) << "one size, rasterized once";
}

TEST_F(UIOverlayShot, AMissingPictureIsDrawnFlatAndReportedOnce) {
    testing_support::LogCapture logs;
    engine::UIImage* image = Picture("no_such_picture", {20, 20}, {40, 40});
    image->SetColor({1, 0, 0, 1});
    world.Step();
    // The second frame asks for the same missing picture again, so an error logged per frame would
    // make two.
    world.Step();
    // Without a picture, the rectangle is filled with the image's own colour.
    EXPECT_EQ(At({40, 40}), 0xFF0000u);
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("no_such_picture"), std::string::npos);
}

}  // namespace
