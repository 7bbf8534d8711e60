/*
 * Turns an asset name into text or a JSON document. Read refuses an unsafe name first, then looks
 * among the inline texts, and goes to the disk below the root only when none has that name.
 * ReadJson chains Read and ParseJson and reports through two channels: reading problems in
 * readError, syntax problems in the LoadErrors list. Reading changes no state, so an inline text
 * has to be added before its name is read.
 */
#include "engine/data/AssetFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/data/LoadErrors.h"

namespace engine {

AssetFiles::AssetFiles() : root_(DefaultRoot()) {}

std::filesystem::path AssetFiles::DefaultRoot() {
    const char* fromEnv = std::getenv("EIGHTLANES_ASSETS");
    // A variable set to an empty string counts as unset; otherwise the root would become an empty
    // path.
    if (fromEnv != nullptr && *fromEnv != '\0') {
        return fromEnv;
    }
#ifdef EIGHTLANES_SOURCE_ASSETS
    return EIGHTLANES_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

void AssetFiles::AddInline(std::string name, std::string text) {
    inline_[std::move(name)] = std::move(text);
}

std::optional<std::string> AssetFiles::Read(std::string_view name, std::string& error) const {
    if (!IsSafeName(name)) {
        error = "not a file name inside the asset folder";
        return std::nullopt;
    }
    if (auto it = inline_.find(name); it != inline_.end()) {
        return it->second;
    }
    const std::filesystem::path path = root_ / std::filesystem::path(name);
    std::error_code ec;
    // The error_code overload does not throw, so a missing file, a directory and a failed lookup
    // all end as kNotFound.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = kNotFound;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying from the buffer sets no flags on `in`, so this catches a file that failed to open.
    // An empty file passes and gives an empty string.
    if (!in.good() && !in.eof()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return text.str();
}

std::optional<nlohmann::json> AssetFiles::ReadJson(std::string_view name, LoadErrors& errors,
                                                   std::string& readError) const {
    std::optional<std::string> text = Read(name, readError);
    if (!text) {
        return std::nullopt;
    }
    return ParseJson(*text, JsonSite(Label(name)), errors);
}

std::optional<nlohmann::json> AssetFiles::ParseJson(std::string_view text, const JsonSite& file,
                                                    LoadErrors& errors) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...";
        // numbers too large for a double end the parse the same way.
        std::string_view reason = e.what();
        if (const size_t end = reason.find("] "); end != std::string_view::npos) {
            reason.remove_prefix(end + 2);
        }
        errors.Add(file, reason);
        return std::nullopt;
    }
}

std::string AssetFiles::Label(std::string_view name) {
    return "assets/" + std::string(name);
}

bool AssetFiles::IsSafeName(std::string_view name) {
    // The trailing slash has to be refused here: for "a/" the loop below would see the piece "a",
    // then an empty rest, and accept the name.
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    while (!name.empty()) {
        const size_t slash = name.find('/');
        const std::string_view piece = name.substr(0, slash);
        if (piece.empty() || piece == "." || piece == "..") {
            return false;
        }
        name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    }
    return true;
}

}  // namespace engine
