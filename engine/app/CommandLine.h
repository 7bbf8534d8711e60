#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The executable's flags. Parse never prints or exits: it fills the options, or returns false
// with a one-line reason (without the program name) that the caller reports.
class CommandLine {
public:
    struct Options {
        bool showHelp = false;
        bool showVersion = false;
        bool headless = false;           // no window, no audio device
        std::optional<uint64_t> seed;    // the world's random seed
        std::string dataDir;             // empty: the default application-data folder
        std::optional<uint64_t> frames;  // run this many frames, then exit
        std::string screenshotPath;      // save the last frame as PNG, then exit
        std::string viewerSkeleton;      // play this skeleton's animations instead of the game
        std::string sandbox;             // open this developer stage instead of the game
        std::string language;            // a language code; empty: the system locale's
        bool battle = false;             // one whole battle headless, then exit
        bool autoplay = false;           // the battle's hero played by the computer
        bool autoplayNoAbilities = false;  // ... without casting any of the hero's abilities
        std::string reportPath;          // the battle's report is written here (JSON)
    };

    // argv[0] is the program and is skipped. "--flag value" and "--flag=value" both work; a
    // repeated flag keeps its last value.
    static bool Parse(const std::vector<std::string_view>& args, Options& out, std::string& error);
    static bool Parse(int argc, const char* const* argv, Options& out, std::string& error);

    // The --help text.
    static std::string Usage();
};

}  // namespace engine
