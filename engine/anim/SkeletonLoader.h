#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonDef.h"
#include "engine/anim/SkeletonModel.h"

namespace engine {

// Reads skeleton files (the format is described in engine/anim/FORMAT.md). A file is either
// loaded whole or rejected with one line naming it, the JSON pointer of the problem and the
// reason, e.g. `zombie.json: /slots/3/bone: unknown bone "arm"`.
class SkeletonLoader {
public:
    static std::shared_ptr<const SkeletonModel> LoadFile(const std::filesystem::path& path,
                                                         std::string& error);
    // `source` names the text in messages and becomes the model's name.
    static std::shared_ptr<const SkeletonModel> LoadText(std::string_view text,
                                                         std::string_view source,
                                                         std::string& error);
    // Only the parsing half: fills `def` from the text (names left to the caller). On failure
    // `error` holds "<pointer>: <reason>".
    static bool Parse(std::string_view text, SkeletonDef& def, std::string& error);

private:
    static std::shared_ptr<const SkeletonModel> Build(std::string_view text,
                                                      std::string_view source,
                                                      std::string_view name, std::string& error);
};

}  // namespace engine
