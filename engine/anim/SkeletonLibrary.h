#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonModel.h"

namespace engine {

class LoadErrors;

// Skeleton files of one folder by name ("zombie01" is <folder>/zombie01.json), each loaded
// once and then shared by every skeleton of that kind. Messages name the files the way data
// files are named ("assets/skeletons/zombie01.json"), never by the machine's absolute path.
class SkeletonLibrary {
public:
    // `label` names the folder in messages; by default a folder inside the asset root is
    // named as data files are ("assets/skeletons"), any other by its path.
    explicit SkeletonLibrary(std::filesystem::path folder = DefaultFolder(),
                             std::string label = {});

    // assets/skeletons of the source tree.
    static std::filesystem::path DefaultFolder();

    // Why `name` cannot name a skeleton file of the folder, or an empty string.
    static std::string NameProblem(std::string_view name);
    // How the folder, and the file of `name`, are named in messages.
    const std::string& Label() const { return label_; }
    std::string FileLabel(std::string_view name) const;
    // Whether the folder has a file for `name` (a fit name, see NameProblem).
    bool HasFile(std::string_view name) const;

    // The model named `name`, loading it on first use; null after adding each problem to
    // `errors`. A failed name is tried again on the next call.
    std::shared_ptr<const SkeletonModel> Get(std::string_view name, LoadErrors& errors);
    // The same with the first problem, and how many more there were, in one line.
    std::shared_ptr<const SkeletonModel> Get(std::string_view name, std::string& error);
    void Clear() { loaded_.clear(); }

private:
    std::filesystem::path FileOf(std::string_view name) const;

    std::filesystem::path folder_;
    std::string label_;  // the folder as messages name it
    std::vector<std::pair<std::string, std::shared_ptr<const SkeletonModel>>> loaded_;
};

}  // namespace engine
