/*
 * Keeps one process-wide table of interface texts and fills tables from JSON language files. Load
 * reads English and then the requested language into the same map, so a later text replaces an
 * earlier one under the same key. Read collects a file's content in locals and copies it into the
 * table only when that file added no problem. A finished table is shared through Install, after
 * which Instance hands it out and Item looks texts up in it.
 */
#include "game/frontend/LanguageTable.h"

#include <nlohmann/json.hpp>

#include "engine/data/AssetFiles.h"
#include "engine/data/JsonSite.h"
#include "engine/data/LoadErrors.h"
#include "engine/log/Log.h"

namespace game {

namespace {

std::unique_ptr<LanguageTable>& InstalledTable() {
    static std::unique_ptr<LanguageTable> table;
    return table;
}

// Item returns a reference, so the placeholder has to outlive the call; a string built from
// NOT_FOUND inside Item would leave callers with a dangling one.
const std::string kNotFound = LanguageTable::NOT_FOUND;

}  // namespace

LanguageTable* LanguageTable::Instance() {
    LanguageTable* table = InstalledTable().get();
    if (table == nullptr) {
        engine::Log::Info("loading default");
    }
    return table;
}

// The previous table is destroyed here, so pointers from Instance and references from Item must
// not be kept across a call.
void LanguageTable::Install(std::unique_ptr<LanguageTable> table) {
    InstalledTable() = std::move(table);
}

const std::string& LanguageTable::Item(std::string_view key) const {
    const auto found = langTable_.find(key);
    if (found == langTable_.end()) {
        engine::Log::Warning("Language key \"" + std::string(key) + "\" not found");
        return kNotFound;
    }
    return found->second;
}

std::string LanguageTable::FileName(std::string_view code) {
    return "lang/" + std::string(code) + ".json";
}

bool LanguageTable::Read(const engine::AssetFiles& files, std::string_view code,
                         engine::LoadErrors& errors) {
    const std::string name = FileName(code);
    const engine::JsonSite site(engine::AssetFiles::Label(name));
    std::string readError;
    // `errors` may already hold problems from earlier reads, so this file is judged by growth: 2
    // before and 2 after means it added none.
    const size_t before = errors.Count();
    const std::optional<nlohmann::json> doc = files.ReadJson(name, errors, readError);
    if (!doc) {
        if (!readError.empty()) {
            errors.Add(site, readError);
        }
        return false;
    }
    if (!doc->is_object()) {
        errors.Add(site, "expected an object, got " + engine::JsonSite::Describe(*doc));
        return false;
    }
    std::string languageName;
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& [key, value] : doc->items()) {
        const engine::JsonSite at = site.At(key);
        if (key == "language") {
            if (value.is_string()) {
                languageName = value.get<std::string>();
            } else {
                errors.Add(at, "expected a string, got " + engine::JsonSite::Describe(value));
            }
        } else if (key == "texts") {
            if (!value.is_object()) {
                errors.Add(at, "expected an object, got " + engine::JsonSite::Describe(value));
                // Goes on with the remaining keys, so one pass reports the problems of the whole
                // file.
                continue;
            }
            for (const auto& [textKey, text] : value.items()) {
                if (!text.is_string()) {
                    errors.Add(at.At(textKey),
                               "expected a string, got " + engine::JsonSite::Describe(text));
                } else {
                    texts[textKey] = text.get<std::string>();
                }
            }
        } else {
            errors.Add(at, "unknown key (expected \"language\" or \"texts\")");
        }
    }
    if (!doc->contains("texts")) {
        errors.Add(site, "missing key \"texts\"");
    }
    if (errors.Count() != before) {
        return false;
    }
    code_ = code;
    // A file without "language" is accepted and leaves the name empty, even when English was read
    // before it.
    languageName_ = std::move(languageName);
    for (auto& [key, text] : texts) {
        langTable_[key] = std::move(text);
    }
    return true;
}

std::optional<LanguageTable> LanguageTable::Load(const engine::AssetFiles& files,
                                                 std::string_view code,
                                                 engine::LoadErrors& errors) {
    LanguageTable table;
    // English itself skips this step, since the read below already covers it.
    if (code != FALLBACK_CODE && !table.Read(files, FALLBACK_CODE, errors)) {
        return std::nullopt;
    }
    if (!table.Read(files, code, errors)) {
        return std::nullopt;
    }
    return table;
}

}  // namespace game
