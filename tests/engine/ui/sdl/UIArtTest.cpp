/*
 * Rasterizes the SVG pictures in the asset root's ui folder with SDL_image and judges them by
 * their pixels, with no window or renderer involved. Both tests get their pixels from Rasterize as
 * packed RGBA bytes. One wants enough opaque pixels in each listed picture, the other compares the
 * icons pair by pair through Difference. The pictures in kOthers are checked for visibility but
 * not against one another.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/AssetFiles.h"

namespace {

// Every interface picture the game and its scenes name.
const std::vector<std::string> kIcons = {
    "ability_earth_slam", "ability_taunt",   "ability_adrenaline_rush",
    "ability_heal",       "ability_grenade", "ability_reload",
    "ability_repair",     "ability_jump",    "buff_st01",
    "buff_st02",          "buff_st03",       "buff_st12",
    "buff_st13",          "buff_bf00",       "buff_bf05",
    "buff_bf06",          "buff_bfhe"};
const std::vector<std::string> kOthers = {
    "joystick_base",     "joystick_knob", "cooldown_mask", "bullet",         "bullet_highlight",
    "bullet_shell",      "weapon_pistol", "weapon_smg",    "weapon_shotgun", "weapon_melee",
    "dialog_panel",      "tooltip_panel", "button_panel",  "bar_frame",      "bar_fill_hp",
    "bar_fill_progress", "title"};

constexpr int kSide = 32;

// The picture rasterized to fit kSide x kSide (keeping its shape), as RGBA bytes; empty when
// it cannot be.
std::vector<uint8_t> Rasterize(const std::string& name) {
    const auto path = engine::AssetFiles::DefaultRoot() / "ui" / (name + ".svg");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    if (svg.empty()) {
        return {};
    }
    // The stream reads straight from svg's buffer without copying it, so svg has to outlive rw.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // The loader leaves the stream open, so it is closed below whether or not loading worked. A
    // drawing twice as wide as high comes out as 32 x 16.
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, kSide, kSide);
    SDL_RWclose(rw);
    if (raw == nullptr) {
        return {};
    }
    // RGBA32 means the byte order R, G, B, A on any platform, so the alpha of a pixel is at offset
    // 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // The pitch may be larger than the width times 4; copying the pixel bytes alone leaves no
        // padding between rows.
        bytes.insert(bytes.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

// Mean difference per channel, 0..255, with colours weighted by coverage.
double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // b is read at a's indices, so both must have the same length, and a must not be empty.
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // A colour of 200 at alpha 128 counts as 200 * 128 / 255 = 100, so the colour of a
            // fully transparent pixel adds nothing.
            sum += std::abs(a[i + c] * a[i + 3] / 255 - b[i + c] * b[i + 3] / 255);
        }
        sum += std::abs(a[i + 3] - b[i + 3]);
    }
    return sum / static_cast<double>(a.size());
}

TEST(UIArt, EveryPictureRasterizesToSomethingVisible) {
    std::vector<std::string> all = kIcons;
    all.insert(all.end(), kOthers.begin(), kOthers.end());
    for (const std::string& name : all) {
        const std::vector<uint8_t> pixels = Rasterize(name);
        ASSERT_FALSE(pixels.empty()) << name << " cannot be rasterized";
        size_t covered = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) {
            covered += pixels[i] > 128 ? 1 : 0;
        }
        // A 32 x 32 picture has 4096 bytes, so 4096 / 4 / 10 = 102 pixels are not enough and 103
        // are.
        EXPECT_GT(covered, pixels.size() / 4 / 10) << name << " is nearly empty";
    }
}

// Icons that stand side by side on the HUD must differ clearly even at a small size.
TEST(UIArt, NoTwoIconsLookAlike) {
    std::vector<std::vector<uint8_t>> pictures;
    for (const std::string& name : kIcons) {
        pictures.push_back(Rasterize(name));
        // An icon that is not square gives fewer bytes and stops here, before Difference could
        // pair up the wrong pixels.
        ASSERT_EQ(pictures.back().size(), static_cast<size_t>(kSide * kSide * 4)) << name;
    }
    for (size_t i = 0; i < kIcons.size(); ++i) {
        for (size_t j = i + 1; j < kIcons.size(); ++j) {
            EXPECT_GT(Difference(pictures[i], pictures[j]), 20.0)
                << kIcons[i] << " and " << kIcons[j] << " look too much alike";
        }
    }
}

}  // namespace
