/*
 * Turns a picture name and a pixel size into an SDL texture, going through two stores: the file
 * text by name, and the textures by name and exact size. Get fills both on demand. Failures are
 * stored too, an unread file as empty text and a failed rasterization as a null texture, so they
 * are not tried again at each draw. Clear empties just the textures, which must happen while the
 * renderer exists.
 */
#include "engine/render/sdl/SvgCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/data/AssetFiles.h"
#include "engine/log/Log.h"

namespace engine {

SvgCache::SvgCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

SvgCache::~SvgCache() {
    Clear();
}

SDL_Texture* SvgCache::Get(std::string_view name, int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const std::pair<int, int> size{width, height};
    if (auto it = textures_.find(name); it != textures_.end()) {
        if (auto found = it->second.find(size); found != it->second.end()) {
            return found->second;
        }
    }
    const std::string* svg = Source(name);
    if (svg == nullptr) {
        return nullptr;
    }
    if (textureCount_ >= kMaxTextures) {
        // The svg pointer survives this, since Clear leaves sources_ alone, but textures handed
        // out earlier do not.
        Clear();
    }
    SDL_Texture* texture = Rasterize(*svg, width, height);
    if (texture == nullptr) {
        ReportOnce(name, IMG_GetError());
    }
    // Looked up only now, because Clear may have removed the picture's entry.
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        it = textures_.emplace(std::string(name), Sizes{}).first;
    }
    it->second.emplace(size, texture);
    // The size was absent above, so the insertion takes place; the count covers null textures as
    // well.
    ++textureCount_;
    return texture;
}

bool SvgCache::Holds(std::string_view name, int width, int height) const {
    const auto it = textures_.find(name);
    return it != textures_.end() && it->second.contains({width, height});
}

// Missing files are remembered as empty sources, so the disk is asked once.
const std::string* SvgCache::Source(std::string_view name) {
    auto it = sources_.find(name);
    if (it == sources_.end()) {
        std::string text;
        const std::string file = std::string(name) + ".svg";
        if (!AssetFiles::IsSafeName(file)) {
            ReportOnce(name, "not a picture name");
        } else if (std::ifstream in(folder_ / file, std::ios::binary); in) {
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        } else {
            ReportOnce(name, "cannot read " + (folder_ / file).string());
        }
        // Map nodes do not move, so the address returned below stays valid as more pictures are
        // added.
        it = sources_.emplace(std::string(name), std::move(text)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

SDL_Texture* SvgCache::Rasterize(const std::string& svg, int width, int height) {
    // SDL reads straight from the string without copying it, so svg must stay alive until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

void SvgCache::Clear() {
    for (auto& [name, sizes] : textures_) {
        for (auto& [size, texture] : sizes) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
    }
    textures_.clear();
    textureCount_ = 0;
}

void SvgCache::ReportOnce(std::string_view name, const std::string& reason) {
    // Keyed by name alone, so a failure at a second size of the same picture is not logged.
    if (reported_.insert(std::string(name)).second) {
        Log::Error("Interface picture " + std::string(name) + " is drawn flat: " + reason);
    }
}

}  // namespace engine
