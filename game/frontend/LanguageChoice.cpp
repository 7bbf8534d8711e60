/*
 * Picks the language of the run and installs its table. Install lists the codes that have a file,
 * rejects an unknown request, lets Choose settle on a code from the request or the environment,
 * and then loads that table. The environment is passed in as a function, so the choice can be made
 * without touching the real process variables.
 */
#include "game/frontend/LanguageChoice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/data/AssetFiles.h"
#include "engine/data/LoadErrors.h"
#include "engine/log/Log.h"
#include "game/frontend/LanguageTable.h"

namespace game {

namespace {

bool Contains(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string Join(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        text += (text.empty() ? "" : ", ") + code;
    }
    return text;
}

}  // namespace

std::vector<std::string> LanguageChoice::AvailableCodes(const engine::AssetFiles& files) {
    std::vector<std::string> codes;
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(files.Root() / "lang", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // The file name without its extension is the code, so "pt-BR.json" offers "pt-BR".
            codes.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the list in the error message stable.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// "ru_RU.UTF-8" and "pt_BR@euro" name a language, a territory, a character set and a
// modifier; the game matches "pt-BR" first, then "pt". "C" and "POSIX" name no language.
std::string LanguageChoice::FromLocale(std::string_view locale,
                                       const std::vector<std::string>& available) {
    // "ru_RU.UTF-8" becomes "ru_RU". With neither mark present the search gives npos and the whole
    // text is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = locale.find('_');
    const std::string language(locale.substr(0, underscore));
    if (underscore != std::string_view::npos) {
        // Locales join the territory with an underscore but the files use a hyphen, so "pt_BR" is
        // looked up as "pt-BR".
        const std::string regional = language + "-" + std::string(locale.substr(underscore + 1));
        if (Contains(available, regional)) {
            return regional;
        }
    }
    return Contains(available, language) ? language : std::string();
}

std::string LanguageChoice::Choose(std::string_view requested,
                                   const std::vector<std::string>& available,
                                   const Environment& environment) {
    // The request is returned unchecked; Install has already compared it with the available codes.
    if (!requested.empty()) {
        return std::string(requested);
    }
    // The first of these that is set decides, as for every program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = environment ? environment(name) : nullptr;
        if (locale != nullptr && *locale != '\0') {
            const std::string code = FromLocale(locale, available);
            // A variable that is set ends the search even when its language is not available:
            // LC_ALL=C with LANG=ru_RU.UTF-8 gives the fallback, not Russian.
            return code.empty() ? LanguageTable::FALLBACK_CODE : code;
        }
    }
    return LanguageTable::FALLBACK_CODE;
}

bool LanguageChoice::Install(std::string_view requested, const engine::AssetFiles& files,
                             std::string& error, const Environment& environment) {
    const std::vector<std::string> available = AvailableCodes(files);
    if (!requested.empty() && !Contains(available, requested)) {
        error =
            "unknown language \"" + std::string(requested) + "\" (known: " + Join(available) + ")";
        return false;
    }
    const std::string code = Choose(requested, available, environment);
    engine::LoadErrors errors;
    std::optional<LanguageTable> table = LanguageTable::Load(files, code, errors);
    // A failed load returns before anything is installed, so a table already in use stays in
    // place.
    if (!table) {
        error = errors.Summary();
        return false;
    }
    LanguageTable::Install(std::make_unique<LanguageTable>(std::move(*table)));
    engine::Log::Info("Language: " + code);
    return true;
}

LanguageChoice::Environment LanguageChoice::SystemEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

}  // namespace game
