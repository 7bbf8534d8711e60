/*
 * Keeps the layer names in a vector whose index is the rank, so a lookup is a linear search and an
 * insertion shifts the rank of each later entry.
 */
#include "engine/render/SortingLayerTable.h"

#include <algorithm>

namespace engine {

SortingLayerTable::SortingLayerTable()
    : names_{"Background", std::string(kDefaultLayer), "Actor", "Foreground", "Overlay"} {
    defaultRank_ = RankOf(kDefaultLayer);
}

int SortingLayerTable::RankOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? kNotFound : static_cast<int>(it - names_.begin());
}

bool SortingLayerTable::Add(std::string_view name, std::string_view before) {
    if (name.empty() || RankOf(name) != kNotFound || names_.size() >= kMaxLayers) {
        return false;
    }
    auto at = names_.end();
    if (!before.empty()) {
        at = std::find(names_.begin(), names_.end(), before);
        if (at == names_.end()) {
            return false;
        }
    }
    names_.insert(at, std::string(name));
    // The insertion may have moved the default layer: a layer added before "Background" takes
    // "Default" from rank 1 to 2.
    defaultRank_ = RankOf(kDefaultLayer);
    ++version_;
    return true;
}

}  // namespace engine
