/*
 * Checks the file helpers against real files in a temporary directory, including the cases they
 * must refuse and the error text they give then.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {

using engine::Files;
using testing_support::TempDir;

// The temporary stream is flushed and closed when the statement ends, so the text can be read back
// right after the call.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that can't be opened too, so it can't tell a missing file from
// an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Files, JoinAddsOneSeparator) {
    EXPECT_EQ(Files::Join("/a", "b"), "/a/b");
    EXPECT_EQ(Files::Join("/a/", "b"), "/a/b");
    EXPECT_EQ(Files::Join("", "b"), "b");
}

TEST(Files, LengthOfFilesOnly) {
    TempDir dir;
    WriteFile(dir / "five", "12345");
    EXPECT_EQ(Files::Length(dir / "five"), 5u);
    EXPECT_EQ(Files::Length(dir / "missing"), std::nullopt);
    // A directory exists but has no length here, just like a missing path.
    EXPECT_EQ(Files::Length(dir.Path()), std::nullopt);
    EXPECT_TRUE(Files::Exists(dir / "five"));
    EXPECT_FALSE(Files::Exists(dir / "missing"));
}

TEST(Files, CreateEmptyFileNeverClobbers) {
    TempDir dir;
    ASSERT_TRUE(Files::CreateEmptyFile(dir / "new.txt"));
    EXPECT_EQ(Files::Length(dir / "new.txt"), 0u);

    WriteFile(dir / "kept.txt", "keep me");
    std::string error;
    EXPECT_FALSE(Files::CreateEmptyFile(dir / "kept.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(dir / "kept.txt"), "keep me");
}

TEST(Files, CreateDirectoriesMakesParentsAndReportsBlockers) {
    TempDir dir;
    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
    EXPECT_TRUE(Files::IsDirectory(dir / "a/b/c"));
    // Asking again for a directory that is already there counts as success.
    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));

    WriteFile(dir / "plain", "x");
    // Two kinds of blocker: a file where the directory itself should go, and a file where its
    // parent should be.
    for (const std::string& blocked : {dir / "plain", dir / "plain/sub"}) {
        std::string error;
        EXPECT_FALSE(Files::CreateDirectories(blocked, &error)) << blocked;
        EXPECT_FALSE(error.empty()) << blocked;
    }
}

TEST(Files, AppendCreatesThenExtends) {
    TempDir dir;
    ASSERT_TRUE(Files::Append(dir / "log.txt", "one\n"));
    ASSERT_TRUE(Files::Append(dir / "log.txt", "two\n"));
    EXPECT_EQ(ReadFile(dir / "log.txt"), "one\ntwo\n");

    std::string error;
    // Append creates the file but not the directory it belongs in.
    EXPECT_FALSE(Files::Append(dir / "missing/log.txt", "x", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
