/*
 * Works out where application data is kept and creates that directory on request. Path goes
 * through the override, the environment and the home directory on each call and stores no result,
 * so a later SetOverride affects later calls only. Ensure builds on Path and leaves the creation
 * to Files.
 */
#include "engine/storage/AppDataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/storage/Files.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "eightlanes";

// A function-local static is constructed on first use, so the override can be set even during
// static initialization.
std::string& Override() {
    static std::string dir;
    return dir;
}

// An unset variable and one set to nothing both give an empty string, which callers treat as
// absent.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// $HOME, or the password database's entry when HOME is unset (e.g. under some service managers).
std::string HomeDirectory() {
    std::string home = Environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir)
                                                        : std::string();
}

}  // namespace

void AppDataDir::SetOverride(std::string dir) {
    Override() = std::move(dir);
}

std::string AppDataDir::Path() {
    if (!Override().empty()) {
        return Override();
    }
    // Used exactly as given, without kFolderName appended.
    std::string fromEnvironment = Environment(kEnvironmentVariable);
    if (!fromEnvironment.empty()) {
        return fromEnvironment;
    }
    std::string xdg = Environment("XDG_DATA_HOME");
    // A relative value is skipped and the home directory is used instead.
    if (!xdg.empty() && xdg.front() == Files::kSeparator) {
        return Files::Join(xdg, kFolderName);
    }
    std::string home = HomeDirectory();
    if (home.empty()) {
        return {};
    }
    // A home of /home/player gives /home/player/.local/share/eightlanes.
    return Files::Join(Files::Join(home, ".local/share"), kFolderName);
}

std::string AppDataDir::Ensure(std::string* error) {
    std::string dir = Path();
    if (dir.empty()) {
        if (error != nullptr) {
            *error = "no home directory to keep application data in";
        }
        return {};
    }
    if (!Files::CreateDirectories(dir, error)) {
        return {};
    }
    return dir;
}

}  // namespace engine
