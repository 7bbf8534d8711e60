#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonModel.h"

namespace engine {

// Skeleton files of one folder by name ("zombie01" is <folder>/zombie01.json), each loaded
// once and then shared by every skeleton of that kind.
class SkeletonLibrary {
public:
    explicit SkeletonLibrary(std::filesystem::path folder = DefaultFolder());

    // assets/skeletons of the source tree.
    static std::filesystem::path DefaultFolder();

    // The model named `name`, loading it on first use. Null with a one-line reason on failure;
    // a failed name is tried again on the next call.
    std::shared_ptr<const SkeletonModel> Get(std::string_view name, std::string& error);
    void Clear() { loaded_.clear(); }

private:
    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::shared_ptr<const SkeletonModel>>> loaded_;
};

}  // namespace engine
