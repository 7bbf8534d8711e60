/*
 * Tests reading asset files by name: from disk, from inline texts that win over the disk, the
 * choice of the root directory and the names that are accepted. The fixture creates a real
 * directory with one template for each test and deletes it afterwards.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/AssetFiles.h"

namespace {

class AssetFilesOnDisk : public ::testing::Test {
protected:
    AssetFilesOnDisk() {
        // The process id keeps test processes that run side by side out of each other's directory.
        root = std::filesystem::temp_directory_path() /
               ("eightlanes-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(root / "templates" / "a.json") << R"({"name": "A"})";
    }
    ~AssetFilesOnDisk() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(AssetFilesOnDisk, ReadsBelowItsRootAndPrefersInlineTexts) {
    engine::AssetFiles files(root);
    std::string error;
    EXPECT_EQ(files.Read("templates/a.json", error), R"({"name": "A"})");
    EXPECT_EQ(files.Read("templates/b.json", error), std::nullopt);
    EXPECT_EQ(error, "file not found");
    files.AddInline("templates/a.json", "{}");
    EXPECT_EQ(files.Read("templates/a.json", error), "{}");
}

TEST_F(AssetFilesOnDisk, RootComesFromTheEnvironmentFirst) {
    const char* saved = std::getenv("EIGHTLANES_ASSETS");
    // Copied, because changing the variable may invalidate the pointer that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("EIGHTLANES_ASSETS", root.c_str(), 1);
    EXPECT_EQ(engine::AssetFiles().Root(), root);
    ::unsetenv("EIGHTLANES_ASSETS");
    EXPECT_EQ(engine::AssetFiles().Root(), std::filesystem::path(EIGHTLANES_SOURCE_ASSETS));
    // If the variable was unset at the start, the unsetenv above has already restored that.
    if (saved != nullptr) {
        ::setenv("EIGHTLANES_ASSETS", previous.c_str(), 1);
    }
}

TEST(AssetFiles, OnlyNamesInsideTheRootAreAccepted) {
    // Two dots are refused only as a whole path segment, so `a..b.json` passes.
    for (const char* good : {"a.json", "templates/a.json", "x/y/z.json", "a..b.json"}) {
        EXPECT_TRUE(engine::AssetFiles::IsSafeName(good)) << good;
    }
    for (const char* bad : {"", "/etc/passwd", "../a.json", "templates/../../a.json", "a//b",
                            "./a.json", "a\\b.json", "templates/"}) {
        EXPECT_FALSE(engine::AssetFiles::IsSafeName(bad)) << bad;
    }
}

}  // namespace
