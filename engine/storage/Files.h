#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Small file-system helpers for the game's own files. Nothing here throws: a failure returns
// false (or an empty optional) and, when the caller passes one, fills `error` with the reason.
class Files {
public:
    static constexpr char kSeparator = '/';

    // `base` + separator + `name`, without doubling a separator already at the end of `base`.
    static std::string Join(std::string_view base, std::string_view name);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // Size in bytes of a regular file; empty when the path is missing or not a regular file.
    static std::optional<uint64_t> Length(const std::string& path);

    // Creates an empty file. Fails, leaving it untouched, when something already exists there.
    static bool CreateEmptyFile(const std::string& path, std::string* error = nullptr);
    // Creates the directory and any missing parents; an existing directory is success.
    static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
    // Appends `text` to a file, creating it when missing.
    static bool Append(const std::string& path, std::string_view text,
                       std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to,
                       std::string* error = nullptr);
};

}  // namespace engine
