#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The sorting layers by name, back to front. Everything on a layer is drawn over everything on
// the layers before it; inside a layer the sorting order decides. The table starts with the
// game's layers and may be extended; a layer's rank is its position in the table.
class SortingLayerTable {
public:
    static constexpr std::string_view kDefaultLayer = "Default";
    static constexpr int kNotFound = -1;
    static constexpr size_t kMaxLayers = 64;

    // "Background", "Default", "Actor", "Foreground", "Overlay".
    SortingLayerTable();

    size_t Count() const { return names_.size(); }
    const std::string& NameAt(size_t rank) const { return names_[rank]; }
    // The rank of a layer, or kNotFound.
    int RankOf(std::string_view name) const;
    // The rank of the layer that unknown names fall back to.
    int DefaultRank() const { return defaultRank_; }

    // Adds a layer in front of all others, or just behind `before` when that is given. False
    // (and nothing changes) for an empty or existing name, an unknown `before`, or a full table.
    bool Add(std::string_view name, std::string_view before = {});

    // Changes with every edit, so users can tell a cached rank went stale.
    uint32_t Version() const { return version_; }

private:
    std::vector<std::string> names_;
    int defaultRank_ = 0;
    uint32_t version_ = 1;
};

}  // namespace engine
