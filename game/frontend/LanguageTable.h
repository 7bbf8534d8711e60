#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AssetFiles;
class LoadErrors;
}  // namespace engine

namespace game {

// The interface texts of one language, by key. The game's table is the class-wide instance;
// until one is installed every lookup finds none. Tables are read from assets/lang/CODE.json:
//   {"language": "Русский", "texts": {"title.start": "НАЧАТЬ", ...}}
class LanguageTable {
public:
    static constexpr const char* NOT_FOUND = "[not FOUND]";
    static constexpr const char* FALLBACK_CODE = "en";

    // The installed table; none (with "loading default" on the engine log) before one is.
    static LanguageTable* Instance();
    // Makes `table` the instance (null removes it).
    static void Install(std::unique_ptr<LanguageTable> table);

    LanguageTable() = default;
    explicit LanguageTable(std::string code) : code_(std::move(code)) {}

    // The text of `key`; "[not FOUND]", with the missing key on the engine log, when absent.
    const std::string& Item(std::string_view key) const;
    bool Has(std::string_view key) const { return langTable_.find(key) != langTable_.end(); }
    void Set(std::string key, std::string text) { langTable_[std::move(key)] = std::move(text); }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return langTable_; }

    const std::string& Code() const { return code_; }
    // The language's own name ("English", "Русский").
    const std::string& LanguageName() const { return languageName_; }

    // Adds the texts of assets/lang/CODE.json over those already in the table. Every problem
    // goes to `errors` (file, JSON pointer, reason); with any, the table is left unchanged.
    bool Read(const engine::AssetFiles& files, std::string_view code, engine::LoadErrors& errors);

    // The table of `code`: English first, then the language's own texts over it, so a key a
    // translation lacks still reads in English. Nothing, with the problems in `errors`, when
    // a file is missing or faulty.
    static std::optional<LanguageTable> Load(const engine::AssetFiles& files, std::string_view code,
                                             engine::LoadErrors& errors);

    // The file of a language: "lang/CODE.json".
    static std::string FileName(std::string_view code);

private:
    std::string code_;
    std::string languageName_;
    std::map<std::string, std::string, std::less<>> langTable_;
};

}  // namespace game
