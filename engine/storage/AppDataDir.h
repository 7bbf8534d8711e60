#pragma once

#include <string>

namespace engine {

// The persistent application-data directory, where the settings store and the logs live.
// The first of these wins:
//   1. the directory set by the application (its --data-dir flag),
//   2. the environment variable EIGHTLANES_DATA_DIR,
//   3. $XDG_DATA_HOME/eightlanes (only an absolute XDG_DATA_HOME counts),
//   4. ~/.local/share/eightlanes.
class AppDataDir {
public:
    static constexpr const char* kEnvironmentVariable = "EIGHTLANES_DATA_DIR";

    // Overrides the directory for the rest of the run; an empty string removes the override.
    static void SetOverride(std::string dir);

    // The resolved directory, not created; empty when no home directory can be found.
    static std::string Path();

    // Path(), created with any missing parents. Empty, with the reason in `error`, on failure.
    static std::string Ensure(std::string* error = nullptr);
};

}  // namespace engine
