/*
 * Draws real scenes through the SDL backend into a memory surface and checks the pixels, which
 * covers the way from scene object through camera and sorting to the finished colour. The fixture
 * builds surface, renderer, backend and render system in that order, since each needs the one
 * before it, and adds a camera with a blue background. A test places squares or text, draws a
 * frame, which also copies the pixels out, and then asks for colours at world points.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/World.h"

namespace {

using engine::Color;
using engine::Vec2;

// At 18 pixels per unit the view reaches about 8.9 units left and right of the centre, so shapes
// at x = 6 or -6 are fully visible.
constexpr int kWidth = 320;
constexpr int kHeight = 180;  // 18 pixels per world unit with the camera's 5 units up and down
const Color kBackground{0, 0, 1, 1};

// A software renderer drawing into a memory surface: no display, no window.
class SdlBackendFixture : public testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        backend_ = std::make_unique<engine::SdlRenderBackend>(renderer_, Vec2{kWidth, kHeight});
        render_ = std::make_unique<engine::RenderSystem>(world, backend_.get());
        auto* camera = world.CreateObject("camera")->AddComponent<engine::OrthoCamera>();
        camera->SetBackground(kBackground);
    }

    void TearDown() override {
        // Taken down in reverse order: the render system points to the backend, the backend to the
        // renderer, and the renderer draws into the surface.
        render_.reset();
        backend_.reset();
        // TearDown also runs when an assertion stopped SetUp halfway, so the renderer or the
        // surface may still be null.
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }

    // The order of calls matters to a test with overlaps, because creation settles a tie between
    // equal layers and orders.
    engine::SpriteDrawable* AddSquare(
        Vec2 at, float size, Color color, const char* layer, int order,
        engine::ShapeSprite::Shape shape = engine::ShapeSprite::Shape::RECTANGLE) {
        auto sprite = std::make_shared<engine::ShapeSprite>();
        sprite->size = {size, size};
        sprite->color = color;
        sprite->shape = shape;
        engine::SceneObject* object = world.CreateObject("square");
        object->SetLocalPosition({at.x, at.y, 0});
        auto* drawable = object->AddComponent<engine::SpriteDrawable>();
        drawable->SetSprite(sprite);
        drawable->SetSortingLayer(layer);
        drawable->SetSortingOrder(order);
        return drawable;
    }

    // Draws one frame and reads it back.
    void DrawFrame() {
        world.Step();
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        // A row is 320 * 4 = 1280 bytes without padding, which PixelAt relies on when it turns x
        // and y into an index.
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                       kWidth * 4),
                  0)
            << SDL_GetError();
    }

    // The colour drawn at a world point, as 0xRRGGBB.
    uint32_t At(Vec2 point) const {
        // The camera stays at the origin, so world (-5, 0) is 5 * 18 = 90 pixels left of the
        // centre, at pixel (70, 90). Points passed in must lie within the view.
        const Vec2 s = engine::OrthoCamera::Main(world)->WorldToPixel(point);
        return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    uint32_t PixelAt(int x, int y) const {
        // The mask drops the alpha byte, so colours compare as plain RGB.
        return pixels_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    }

    engine::World world;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderBackend> backend_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::vector<uint32_t> pixels_;
};

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kCyan = 0x00FFFF;
constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(SdlBackendFixture, ShapesLandWhereTheCameraSeesThem) {
    // The square spans x from -6 to -4: -4.2 is inside, and -3.8 is about 3.6 pixels beyond the
    // edge.
    AddSquare({-5, 0}, 2, Color(1, 0, 0), "Actor", 0);
    AddSquare({5, 3}, 2, Color(0, 1, 0), "Actor", 0, engine::ShapeSprite::Shape::ELLIPSE);
    DrawFrame();
    EXPECT_EQ(At({-5, 0}), kRed);
    EXPECT_EQ(At({-4.2f, 0.8f}), kRed) << "inside the square's corner";
    EXPECT_EQ(At({-3.8f, 0}), kBlue) << "just right of the square";
    EXPECT_EQ(At({5, 3}), kGreen);
    // The point is 0.85 from the centre on both axes, inside the box but about 1.2 away in a
    // straight line, beyond the ellipse's radius of 1.
    EXPECT_EQ(At({5.85f, 3.85f}), kBlue) << "the ellipse leaves its box corners free";
    EXPECT_EQ(PixelAt(0, 0), kBlue);
}

TEST_F(SdlBackendFixture, OverlapsFollowLayersThenOrdersThenCreation) {
    // Each pair overlaps fully; the expected colour is the one that must end on top.
    AddSquare({-6, 0}, 2, Color(0, 1, 0), "Foreground", -50);  // front layer, low order
    AddSquare({-6, 0}, 2, Color(1, 0, 0), "Actor", 50);
    AddSquare({0, 0}, 2, Color(1, 1, 0), "Actor", 2);  // created first, higher order
    AddSquare({0, 0}, 2, Color(0, 1, 1), "Actor", 1);
    AddSquare({6, 0}, 2, Color(1, 0, 0), "Actor", 7);
    AddSquare({6, 0}, 2, Color(0, 1, 1), "Actor", 7);  // tie: the later one
    DrawFrame();
    EXPECT_EQ(At({-6, 0}), kGreen);
    EXPECT_EQ(At({0, 0}), kYellow);
    EXPECT_EQ(At({6, 0}), kCyan);
}

TEST_F(SdlBackendFixture, TranslucentShapesBlend) {
    AddSquare({0, 0}, 2, Color(1, 1, 1, 0.5f), "Actor", 0);
    DrawFrame();
    const uint32_t c = At({0, 0});
    // Half white over blue gives red 0.5 * 255 = 127.5, while blue stays at 255 because both
    // colours have it in full. The margin of 2 allows for rounding.
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 255, 2);
}

TEST_F(SdlBackendFixture, TextInksItsBoxAndSortsLikeShapes) {
    engine::SceneObject* label = world.CreateObject("label");
    label->SetLocalPosition({-3, 2, 0});
    auto* text = label->AddComponent<engine::TextDrawable>();
    text->SetText("888");
    text->SetCharacterSize(0.025f);  // one em = 1 world unit = 18 pixels
    text->SetSortingLayer("Foreground");
    // A square under the text's centre on a lower layer, and one over it on a higher one.
    AddSquare({3, 2}, 3, Color(1, 0, 0), "Actor", 0);
    // This label shares the square's centre but is on a lower layer, so it must vanish behind the
    // square although it was created later.
    engine::SceneObject* covered = world.CreateObject("covered");
    covered->SetLocalPosition({3, 2, 0});
    auto* over = covered->AddComponent<engine::TextDrawable>();
    over->SetText("888");
    over->SetCharacterSize(0.025f);
    over->SetSortingLayer("Background");
    DrawFrame();

    // Samples the box at one-pixel spacing (1/18 unit) and returns the share of samples that
    // differ from the background. The box must not be empty, as the sum is divided by the number
    // of samples.
    auto countInk = [&](const engine::Bounds2& box, uint32_t background) {
        int ink = 0;
        int total = 0;
        for (float y = box.min.y; y < box.max.y; y += 1.0f / 18) {
            for (float x = box.min.x; x < box.max.x; x += 1.0f / 18) {
                ink += At({x, y}) != background ? 1 : 0;
                ++total;
            }
        }
        return static_cast<float>(ink) / static_cast<float>(total);
    };
    const float ink = countInk(text->WorldBounds(), kBlue);
    EXPECT_GT(ink, 0.15f) << "white glyphs cover part of their box";
    EXPECT_LT(ink, 0.9f) << "but not all of it";
    EXPECT_EQ(countInk(over->WorldBounds(), kRed), 0.0f) << "text on a lower layer is hidden";
    bool sawWhite = false;
    const engine::Bounds2 box = text->WorldBounds();
    // The ink count accepts any shade other than blue. This scan along the middle row asks for at
    // least one pixel in the full text colour.
    for (float x = box.min.x; x < box.max.x && !sawWhite; x += 1.0f / 18) {
        sawWhite = At({x, box.Center().y}) == kWhite;
    }
    EXPECT_TRUE(sawWhite);
    EXPECT_EQ(At({box.min.x - 0.3f, box.Center().y}), kBlue) << "nothing left of the box";
    EXPECT_GT(backend_->Glyphs().Size(), 0u);
}

}  // namespace
