/*
 * Finds the skeleton files of one folder by name and hands out shared models. Get looks through
 * the models already loaded, then checks the name, then the file, and only then calls
 * SkeletonLoader. A model that loads is kept, so later requests for its name return the same
 * pointer until Clear; a failure is reported and not kept.
 */
#include "engine/anim/SkeletonLibrary.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "engine/anim/SkeletonLoader.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/LoadErrors.h"

namespace engine {

namespace {

// Labels a folder by its path below the first asset root that contains it, or by its own path when
// neither does. The comparison is on the path text alone and does not touch the disk.
std::string FolderLabel(std::filesystem::path folder) {
    folder = folder.lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();  // "skeletons/" names the same folder as "skeletons"
    }
    for (const std::filesystem::path& root :
         {AssetFiles::DefaultRoot(), std::filesystem::path(EIGHTLANES_SOURCE_ASSETS)}) {
        const std::filesystem::path inside = folder.lexically_relative(root.lexically_normal());
        const std::string relative = inside.generic_string();
        // An empty result means there is no relative path, "." is the root itself and a leading
        // ".." lies outside it; none of these counts as a folder inside the root.
        if (!inside.empty() && relative != "." && !relative.starts_with("..")) {
            return AssetFiles::Label(relative);
        }
    }
    return folder.generic_string();
}

}  // namespace

// The label is made from folder_, not from the parameter, which has been moved from by then. This
// relies on folder_ being declared before label_.
SkeletonLibrary::SkeletonLibrary(std::filesystem::path folder, std::string label)
    : folder_(std::move(folder)), label_(label.empty() ? FolderLabel(folder_) : std::move(label)) {}

std::filesystem::path SkeletonLibrary::DefaultFolder() {
    return std::filesystem::path(EIGHTLANES_SOURCE_ASSETS) / "skeletons";
}

// Names come from data files: keep them inside the folder.
std::string SkeletonLibrary::NameProblem(std::string_view name) {
    // std::all_of is true for an empty range, so an empty name needs its own test. Dots and
    // slashes are not in the set, so "../x" is refused.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
    return plain ? std::string()
                 : fmt::format(
                       "skeleton name \"{0}\": only letters, digits, '_' and '-' are "
                       "allowed",
                       name);
}

std::string SkeletonLibrary::FileLabel(std::string_view name) const {
    return fmt::format("{0}/{1}.json", label_, name);
}

std::filesystem::path SkeletonLibrary::FileOf(std::string_view name) const {
    return folder_ / (std::string(name) + ".json");
}

// A name too long for the file system is simply not there.
bool SkeletonLibrary::HasFile(std::string_view name) const {
    std::error_code ec;
    // The name is checked first, so an unfit one never becomes a path. With an error code,
    // is_regular_file returns false on failure instead of throwing.
    return NameProblem(name).empty() && std::filesystem::is_regular_file(FileOf(name), ec);
}

std::shared_ptr<const SkeletonModel> SkeletonLibrary::Get(std::string_view name,
                                                          LoadErrors& errors) {
    for (const auto& [loadedName, model] : loaded_) {
        if (loadedName == name) {
            return model;
        }
    }
    if (std::string problem = NameProblem(name); !problem.empty()) {
        errors.Add(std::move(problem));
        return nullptr;
    }
    if (!HasFile(name)) {
        errors.Add(fmt::format("{0}: {1}", FileLabel(name), AssetFiles::kNotFound));
        return nullptr;
    }
    auto model = SkeletonLoader::LoadFile(FileOf(name), FileLabel(name), errors);
    if (model != nullptr) {
        loaded_.emplace_back(std::string(name), model);
    }
    return model;
}

std::shared_ptr<const SkeletonModel> SkeletonLibrary::Get(std::string_view name,
                                                          std::string& error) {
    LoadErrors errors;
    auto model = Get(name, errors);
    error = errors.Summary();
    return model;
}

}  // namespace engine
