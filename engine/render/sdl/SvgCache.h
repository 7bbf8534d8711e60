#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Interface pictures: SVG files under the picture folder (assets/ui), each rasterized at the
// pixel size it is drawn at and kept per size, so the interface is sharp at any window size.
// The file text is read once per picture. A picture that cannot be read or rasterized is
// reported once and gives null (its item is drawn flat).
class SvgCache {
public:
    // Past this many rasterized sizes the cache starts over, so resizing cannot grow it
    // without bound.
    static constexpr size_t kMaxTextures = 512;
    static constexpr int kMaxSide = 4096;

    SvgCache(SDL_Renderer* renderer, std::filesystem::path folder);
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    SDL_Texture* Get(std::string_view name, int width, int height);
    size_t Size() const { return textureCount_; }
    // Whether the picture was rasterized at this size.
    bool Holds(std::string_view name, int width, int height) const;

private:
    const std::string* Source(std::string_view name);
    SDL_Texture* Rasterize(const std::string& svg, int width, int height);
    void Clear();
    void ReportOnce(std::string_view name, const std::string& reason);

    // Per picture, its textures by (width, height); looked up without making a string.
    using Sizes = std::map<std::pair<int, int>, SDL_Texture*>;

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> sources_;
    std::map<std::string, Sizes, std::less<>> textures_;
    size_t textureCount_ = 0;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
