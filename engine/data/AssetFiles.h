#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonSite;
class LoadErrors;

// Reads data files below the asset root ("templates/zombie_small.json"). Texts registered
// inline take the place of files with the same name, so tests and tools need no disk. Names
// are relative, with forward slashes and no "..", so data can never reach outside the root.
class AssetFiles {
public:
    // $EIGHTLANES_ASSETS when set, else the source tree's assets folder.
    AssetFiles();
    explicit AssetFiles(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    static std::filesystem::path DefaultRoot();

    void AddInline(std::string name, std::string text);

    static constexpr std::string_view kNotFound = "file not found";

    // The text of a file, or nothing with the reason in `error`.
    std::optional<std::string> Read(std::string_view name, std::string& error) const;
    // The parsed document, or nothing: with the reason in `readError` when the file cannot be
    // read, or with the parse error added to `errors`.
    std::optional<nlohmann::json> ReadJson(std::string_view name, LoadErrors& errors,
                                           std::string& readError) const;
    // The document of `text`, or nothing with the parse error added to `errors` at `file`.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonSite& file,
                                                   LoadErrors& errors);
    // How a file is named in messages: "assets/<name>", whatever the root.
    static std::string Label(std::string_view name);
    // True for a relative name without empty, "." or ".." pieces.
    static bool IsSafeName(std::string_view name);

private:
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> inline_;
};

}  // namespace engine
