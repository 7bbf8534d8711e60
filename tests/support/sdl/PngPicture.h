#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace test_support {

// A saved PNG read back as 0xRRGGBB pixels, rows from the top, for screenshot checks.
struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static PngPicture Load(const std::string& path) {
        PngPicture picture;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
            return picture;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        picture.width = argb->w;
        picture.height = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                picture.pixels.push_back(row[x] & 0xFFFFFFu);
            }
        }
        SDL_FreeSurface(argb);
        return picture;
    }

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // The pixel at a point of the logical picture, drawn `scale` times larger.
    uint32_t At(engine::Vec2 logical, float scale = 1.0f) const {
        return At(static_cast<int>(logical.x * scale), static_cast<int>(logical.y * scale));
    }
};

}  // namespace test_support
