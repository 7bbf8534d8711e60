#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetFiles;
}

namespace game {

// Which language the game speaks: the one asked for with --lang, else the system locale's
// (LC_ALL, then LC_MESSAGES, then LANG) when the game has it, else English. The languages are
// the files of assets/lang/.
class LanguageChoice {
public:
    // Reads an environment variable; null when unset.
    using Environment = std::function<const char*(const char* name)>;

    // The codes of assets/lang/*.json, sorted.
    static std::vector<std::string> AvailableCodes(const engine::AssetFiles& files);

    // The code to use for `requested` (empty: none asked for) among `available`.
    static std::string Choose(std::string_view requested, const std::vector<std::string>& available,
                              const Environment& environment);

    // Chooses, loads and installs the language table. False with a one-line reason for a
    // requested language the game does not have, or a faulty language file.
    static bool Install(std::string_view requested, const engine::AssetFiles& files,
                        std::string& error, const Environment& environment = SystemEnvironment());

    static Environment SystemEnvironment();

private:
    static std::string FromLocale(std::string_view locale,
                                  const std::vector<std::string>& available);
};

}  // namespace game
