#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "support/SkeletonCrowd.h"
#include "support/SpriteField.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr int kCrowd = 400;
constexpr int kFrames = 20;

// The picture a scene's last frame leaves, drawn by the software renderer into memory: `draw`
// makes the scene on the backend and steps it.
template <class Draw>
std::vector<uint32_t> PictureOf(Draw&& draw) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<uint32_t> pixels;
    if (renderer != nullptr) {
        auto backend = std::make_unique<engine::SdlRenderBackend>(
            renderer, engine::Vec2{kWidth, kHeight});
        draw(backend.get());
        pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4),
                  0)
            << SDL_GetError();
        backend.reset();
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    return pixels;
}

// The picture of the seeded crowd's last frame.
std::vector<uint32_t> Picture(bool sharing, bool culling) {
    return PictureOf([&](engine::RenderBackend* backend) {
        test_support::SkeletonCrowd crowd(backend, kCrowd, sharing, culling);
        for (int i = 0; i < kFrames; ++i) {
            crowd.World().Step();
        }
    });
}

// The picture of the sprite field, seen by a camera of half-height 3 at the origin.
std::vector<uint32_t> SpritePicture(bool culling) {
    return PictureOf([&](engine::RenderBackend* backend) {
        engine::World world;
        engine::RenderSystem render(world, backend);
        render.SetCulling(culling);
        world.CreateObject("camera")->AddComponent<engine::OrthoCamera>()->SetHalfHeight(3.0f);
        test_support::AddSpriteField(world);
        world.Step();
    });
}

size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        differing += a[i] != b[i] ? 1 : 0;
    }
    return differing + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(SharedPosePictureTest, SharedAndCulledCrowdDrawsThePlainPicture) {
    const std::vector<uint32_t> plain = Picture(false, false);
    ASSERT_EQ(plain.size(), static_cast<size_t>(kWidth) * kHeight);
    const std::vector<uint32_t> background(plain.size(), plain.front());
    EXPECT_GT(DifferingPixels(plain, background), plain.size() / 10) << "the crowd is drawn";
    EXPECT_EQ(DifferingPixels(Picture(true, false), plain), 0u) << "shared poses";
    EXPECT_EQ(DifferingPixels(Picture(false, true), plain), 0u) << "culled";
    EXPECT_EQ(DifferingPixels(Picture(true, true), plain), 0u) << "shared and culled";
}

}  // namespace

namespace {

// Sprites left out for lying outside the view, and ellipses drawing one shared fan of indices,
// leave the picture the whole field draws.
TEST(SharedPosePictureTest, CulledSpritesDrawTheWholePicture) {
    const std::vector<uint32_t> whole = SpritePicture(false);
    ASSERT_EQ(whole.size(), static_cast<size_t>(kWidth) * kHeight);
    const std::vector<uint32_t> background(whole.size(), whole.front());
    EXPECT_GT(DifferingPixels(whole, background), 0u) << "the field is drawn";
    EXPECT_EQ(DifferingPixels(SpritePicture(true), whole), 0u);
}

}  // namespace
