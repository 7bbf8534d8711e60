/*
 * Checks that a SettingsStore keeps typed values across saves and reopening, and that it still
 * comes up when its file can't be used. The fixture supplies a temporary directory, a path in it
 * and a log capture. Persistence is checked by closing one store before opening another on the
 * same path, because a second store opened alongside the first finds the file locked. A damaged
 * file is moved aside and replaced by an empty store with one logged error, while a locked or
 * unreachable one leaves the store working in memory.
 */
#include "engine/storage/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

#include "engine/storage/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Files;
using engine::SettingsStore;
using testing::HasSubstr;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SettingsStoreTest : public testing::Test {
protected:
    std::unique_ptr<SettingsStore> Open() { return std::make_unique<SettingsStore>(path_); }

    testing_support::TempDir dir_;
    // Must stay below `dir_`: members are initialised in declaration order, and this path is built
    // from it.
    std::string path_ = dir_ / "settings.db";
    testing_support::LogCapture log_;
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveReopening) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->WriteString("name", "Zoë");
        store->WriteString("empty", "");
        store->WriteString("nul", withNul);
        store->WriteInt("min", std::numeric_limits<int32_t>::min());
        store->WriteInt("max", std::numeric_limits<int32_t>::max());
        store->WriteFloat("tenth", 0.1f);
        store->WriteFloat("negative", -2.5f);
        store->WriteFloat("infinite", std::numeric_limits<float>::infinity());
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->ReadString("name"), "Zoë");
    EXPECT_TRUE(store->Has("empty"));
    // A stored empty string is a value of its own, so the fallback must not take its place.
    EXPECT_EQ(store->ReadString("empty", "fallback"), "");
    EXPECT_EQ(store->ReadString("nul"), withNul);
    EXPECT_EQ(store->ReadInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->ReadInt("max"), std::numeric_limits<int32_t>::max());
    // Compared exactly, not nearly: saving and loading must not round a float.
    EXPECT_EQ(store->ReadFloat("tenth"), 0.1f);
    EXPECT_EQ(store->ReadFloat("negative"), -2.5f);
    EXPECT_TRUE(std::isinf(store->ReadFloat("infinite")));
    EXPECT_TRUE(log_.Entries().empty());
}

// Values are not converted between types: the string "7" does not read as the integer 7, nor the
// integer 7 as 7.0f. Has ignores the type, so it is true for the three stored keys and false only
// for "missing".
TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheFallback) {
    SettingsStore store(path_);
    store.WriteString("s", "7");
    store.WriteInt("i", 7);
    store.WriteFloat("f", 7.0f);
    for (const char* key : {"s", "i", "f", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.Has(key), std::string(key) != "missing");
        if (std::string(key) != "s") {
            EXPECT_EQ(store.ReadString(key, "fb"), "fb");
        }
        if (std::string(key) != "i") {
            EXPECT_EQ(store.ReadInt(key, -1), -1);
        }
        if (std::string(key) != "f") {
            EXPECT_EQ(store.ReadFloat(key, -1.0f), -1.0f);
        }
    }
}

// A key holds one value whatever its type, so the float leaves no integer behind under the same
// name.
TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheValue) {
    SettingsStore store(path_);
    store.WriteInt("volume", 1);
    store.WriteFloat("volume", 0.5f);
    EXPECT_EQ(store.ReadFloat("volume"), 0.5f);
    EXPECT_EQ(store.ReadInt("volume", -1), -1);
}

TEST_F(SettingsStoreTest, RemovalsAreSavedLikeWrites) {
    {
        SettingsStore store(path_);
        for (const char* key : {"a", "b", "c"}) {
            store.WriteInt(key, 1);
        }
        store.Save();
        store.Remove("a");
        EXPECT_FALSE(store.Has("a"));
        store.Save();
    }
    {
        SettingsStore store(path_);
        EXPECT_FALSE(store.Has("a"));
        EXPECT_TRUE(store.Has("b"));
        store.RemoveAll();
        // Written after RemoveAll and before the save, so it must survive while "b" and "c" go:
        // pending changes take effect in the order they were made.
        store.WriteInt("d", 4);
        store.Save();
    }
    SettingsStore store(path_);
    EXPECT_FALSE(store.Has("b"));
    EXPECT_FALSE(store.Has("c"));
    EXPECT_EQ(store.ReadInt("d"), 4);
}

TEST_F(SettingsStoreTest, WritesArePendingUntilSavedAndClosingSavesThem) {
    {
        SettingsStore store(path_);
        EXPECT_FALSE(store.HasUnsavedWrites());
        store.WriteInt("k", 1);
        EXPECT_TRUE(store.HasUnsavedWrites());
        EXPECT_EQ(store.ReadInt("k"), 1);
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedWrites());
        // Left unsaved on purpose: the store's destructor has to write it, and the reopened store
        // must then read 2, not the saved 1.
        store.WriteInt("k", 2);
        // Counts both writes; the save between them does not reset it.
        EXPECT_EQ(store.ChangeCount(), 2u);
    }
    EXPECT_EQ(SettingsStore(path_).ReadInt("k"), 2);
}

// Builds a healthy store file of several pages and closes it, so that the main file holds
// everything and no log file is left beside it.
void MakeMultiPageStore(const std::string& path) {
    SettingsStore store(path);
    // 400 values of 50 characters are 20000 bytes, so the file surely reaches past byte 8192, up
    // to which the "damaged page" case overwrites it.
    for (int i = 0; i < 400; ++i) {
        store.WriteString("key" + std::to_string(i), std::string(50, 'x'));
    }
    store.Save();
}

// One way to spoil a store file: `damage` leaves the spoiled file at the path it is given, and
// `reason` is text the logged error must contain.
struct DamageCase {
    const char* label;
    std::function<void(const std::string& path)> damage;
    const char* reason;
};

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideOnceAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"garbage", [](const std::string& p) { WriteBytes(p, std::string(5000, 'g')); },
         "file is not a database"},
        {"truncated",
         [](const std::string& p) {
             MakeMultiPageStore(p);
             // The start of the file still describes the full database, but half of its content is
             // gone.
             std::filesystem::resize_file(p, *Files::Length(p) / 2);
         },
         "malformed"},
        {"damaged page",
         [](const std::string& p) {
             MakeMultiPageStore(p);
             std::string bytes = ReadBytes(p);
             // Leaves the first 4096 bytes alone, and with them SQLite's header, so the file still
             // passes for a database and the fault shows up only in the integrity check.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
             WriteBytes(p, bytes);
         },
         "integrity check failed"},
        {"foreign table",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // A sound database whose `kv` table has other columns, so only the check of the table
             // layout can turn it down.
             sqlite3_exec(db, "CREATE TABLE kv(a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "unexpected table layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A directory for each case, so that the name ending in ".damaged" is still free;
        // otherwise the moved file would get a numbered name.
        testing_support::TempDir dir;
        std::string path = dir / "settings.db";
        c.damage(path);
        std::string original = ReadBytes(path);
        // The log is shared by all cases and still holds the previous one's error, which would
        // upset the count below.
        log_.Clear();

        SettingsStore store(path);

        // An ASSERT, because the lines below index the first error.
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_THAT(log_.Errors()[0], HasSubstr(path));
        EXPECT_THAT(log_.Errors()[0], HasSubstr(c.reason));
        EXPECT_EQ(log_.Errors()[0].find('\n'), std::string::npos);
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not thousands
        // of raw bytes.
        EXPECT_TRUE(ReadBytes(path + ".damaged") == original) << "the moved file was changed";
        EXPECT_TRUE(store.IsPersistent());
        // "key1" was in the files built by MakeMultiPageStore; nothing is carried over from a
        // damaged file.
        EXPECT_FALSE(store.Has("key1"));
        store.WriteInt("fresh", 1);
        EXPECT_TRUE(store.Save());
    }
}

TEST_F(SettingsStoreTest, CompanionFilesMoveAsideWithTheDamagedFile) {
    WriteBytes(path_, "garbage");
    WriteBytes(path_ + "-wal", "its log");
    WriteBytes(path_ + "-journal", "its journal");

    SettingsStore store(path_);

    EXPECT_EQ(ReadBytes(path_ + ".damaged"), "garbage");
    // The suffix goes after ".damaged", not before it. SQLite looks for companions under the
    // database's name plus the suffix, so the moved files still belong together.
    EXPECT_EQ(ReadBytes(path_ + ".damaged-wal"), "its log");
    EXPECT_EQ(ReadBytes(path_ + ".damaged-journal"), "its journal");
    EXPECT_FALSE(Files::Exists(path_ + "-journal"));
    EXPECT_TRUE(store.IsPersistent());
}

TEST_F(SettingsStoreTest, StoreInUseElsewhereIsLeftAloneAndThisOneRunsInMemory) {
    SettingsStore first(path_);
    first.WriteInt("owner", 1);
    first.Save();

    // Opened while `first` still holds the file. A lock is not damage: moving the file aside would
    // take it from under its owner.
    SettingsStore second(path_);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_THAT(log_.Errors()[0], HasSubstr("locked"));
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_FALSE(Files::Exists(path_ + ".damaged"));
    EXPECT_EQ(first.ReadInt("owner"), 1);
}

TEST_F(SettingsStoreTest, FreshStoreAfterDamageKeepsItsWritesAndLaterDamageGetsANewName) {
    WriteBytes(path_, "first garbage");
    {
        SettingsStore store(path_);
        store.WriteInt("fresh", 1);
        store.Save();
    }
    // This unnamed store closes at the end of the statement, before the file is overwritten below.
    // Opening it adds no error, so the count after it is still one.
    EXPECT_EQ(SettingsStore(path_).ReadInt("fresh"), 1);
    ASSERT_EQ(log_.Errors().size(), 1u);

    WriteBytes(path_, "second garbage");
    SettingsStore store(path_);
    EXPECT_EQ(ReadBytes(path_ + ".damaged"), "first garbage");
    // The earlier damaged file keeps its name and content; the later one gets a number instead of
    // replacing it.
    EXPECT_EQ(ReadBytes(path_ + ".damaged2"), "second garbage");
    EXPECT_THAT(log_.Errors().back(), HasSubstr(path_ + ".damaged2"));
}

TEST_F(SettingsStoreTest, UnwritableLocationFallsBackToMemoryWithOneError) {
    WriteBytes(dir_ / "plain", "not a directory");
    std::filesystem::create_directory(dir_ / "folder");
    // Two ways to fail: a parent that is a regular file, and a path that is itself a directory.
    const std::string paths[] = {dir_ / "plain/settings.db", dir_ / "folder"};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        log_.Clear();
        SettingsStore store(path);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_THAT(log_.Errors()[0], HasSubstr(path));
        EXPECT_THAT(log_.Errors()[0], HasSubstr("kept in memory"));
        EXPECT_FALSE(store.IsPersistent());

        EXPECT_TRUE(store.WriteString("name", "in memory"));
        EXPECT_EQ(store.ReadString("name"), "in memory");
        EXPECT_FALSE(store.Save()) << "a save that reached no disk must not be reported done";
        // The failed save shows only in its return value; the error logged on opening is not
        // repeated.
        EXPECT_EQ(log_.Errors().size(), 1u);
    }
}

}  // namespace
