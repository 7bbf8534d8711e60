/*
 * Checks which of several sources decides the application data directory, and that the directory
 * can be created on demand. The sources are process-wide, so the tests change them through a scope
 * object that puts the environment back and clears the override when it ends.
 */
#include "engine/storage/AppDataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "engine/storage/Files.h"
#include "support/TempDir.h"

namespace {

using engine::AppDataDir;

// Sets or clears environment variables for one test and restores them afterwards, together
// with the directory override.
class EnvironmentScope {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // Only the first Set of a name records the old value; a later one would record the test's
        // own value and restore that. A variable that was not set is recorded as nullopt, which
        // makes Apply unset it again.
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    ~EnvironmentScope() {
        for (const auto& [name, value] : saved_) {
            Apply(name.c_str(), value);
        }
        AppDataDir::SetOverride({});
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

struct ResolutionCase {
    const char* label;
    std::optional<std::string> override;
    std::optional<std::string> environment;
    std::optional<std::string> xdg;
    std::string expected;
};

// The override and the environment variable are used as they stand, while the XDG and home
// locations get a subdirectory: "/env" stays "/env", but "/xdg" becomes "/xdg/eightlanes".
TEST(AppDataDir, ResolvesInOrderOfPrecedence) {
    const ResolutionCase cases[] = {
        {"flag beats everything", "/flag", "/env", "/xdg", "/flag"},
        {"environment beats XDG", std::nullopt, "/env", "/xdg", "/env"},
        {"XDG data home", std::nullopt, std::nullopt, "/xdg", "/xdg/eightlanes"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "rel",
         "/home/u/.local/share/eightlanes"},
        {"home fallback", std::nullopt, std::nullopt, std::nullopt,
         "/home/u/.local/share/eightlanes"},
        {"empty values count as unset", "", "", "", "/home/u/.local/share/eightlanes"},
    };
    for (const auto& c : cases) {
        // A scope for each row, so that nothing set for one row reaches the next.
        EnvironmentScope scope;
        scope.Set("HOME", "/home/u");
        scope.Set(AppDataDir::kEnvironmentVariable, c.environment);
        scope.Set("XDG_DATA_HOME", c.xdg);
        AppDataDir::SetOverride(c.override.value_or(""));
        EXPECT_EQ(AppDataDir::Path(), c.expected) << c.label;
    }
}

TEST(AppDataDir, EnsureCreatesTheDirectoryOrSaysWhyNot) {
    testing_support::TempDir temp;
    EnvironmentScope scope;

    AppDataDir::SetOverride(temp / "deep/data");
    std::string error;
    EXPECT_EQ(AppDataDir::Ensure(&error), temp / "deep/data");
    EXPECT_TRUE(engine::Files::IsDirectory(temp / "deep/data"));

    // The temporary stream closes at the end of the statement. "plain" is then a regular file, and
    // no directory can be made beneath it.
    std::ofstream(temp / "plain") << "x";
    AppDataDir::SetOverride(temp / "plain/data");
    EXPECT_EQ(AppDataDir::Ensure(&error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
