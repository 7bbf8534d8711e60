#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonDef.h"
#include "engine/anim/SkeletonModel.h"

namespace engine {

class JsonSite;
class LoadErrors;

// Reads skeleton files (the format is described in engine/anim/FORMAT.md). A file is either
// loaded whole or rejected; every problem found goes to the error list as one line naming the
// file, the JSON pointer of the problem and the reason, e.g.
// `assets/skeletons/zombie.json: /slots/3/bone: unknown bone "arm"`.
class SkeletonLoader {
public:
    // The file at `path`, named `label` in messages; the model takes the file's stem as name.
    static std::shared_ptr<const SkeletonModel> LoadFile(const std::filesystem::path& path,
                                                         std::string_view label,
                                                         LoadErrors& errors);
    // `source` names the text in messages and becomes the model's name.
    static std::shared_ptr<const SkeletonModel> LoadText(std::string_view text,
                                                         std::string_view source,
                                                         LoadErrors& errors);
    // The same for callers that show one line: the first problem and how many more there were.
    // A file is named by its path.
    static std::shared_ptr<const SkeletonModel> LoadFile(const std::filesystem::path& path,
                                                         std::string& error);
    static std::shared_ptr<const SkeletonModel> LoadText(std::string_view text,
                                                         std::string_view source,
                                                         std::string& error);
    // Only the reading half: fills `def` from the text (names left to the caller), reporting
    // each problem at `file`. False when there was any; `def` is then incomplete.
    static bool Parse(std::string_view text, const JsonSite& file, SkeletonDef& def,
                      LoadErrors& errors);

private:
    static std::shared_ptr<const SkeletonModel> Build(std::string_view text, const JsonSite& file,
                                                      std::string_view name, LoadErrors& errors);
};

}  // namespace engine
