#include "engine/anim/SkeletonLibrary.h"

#include <fmt/format.h>

#include "engine/anim/SkeletonLoader.h"

namespace engine {

namespace {

// Names come from data files: keep them inside the folder.
bool IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

SkeletonLibrary::SkeletonLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SkeletonLibrary::DefaultFolder() {
    return std::filesystem::path(EIGHTLANES_SOURCE_ASSETS) / "skeletons";
}

std::shared_ptr<const SkeletonModel> SkeletonLibrary::Get(std::string_view name,
                                                          std::string& error) {
    for (const auto& [loadedName, model] : loaded_) {
        if (loadedName == name) {
            return model;
        }
    }
    if (!IsPlainName(name)) {
        error = fmt::format("skeleton name \"{0}\": only letters, digits, '_' and '-' are allowed",
                            name);
        return nullptr;
    }
    auto model = SkeletonLoader::LoadFile(folder_ / (std::string(name) + ".json"), error);
    if (model != nullptr) {
        loaded_.emplace_back(std::string(name), model);
    }
    return model;
}

}  // namespace engine
