#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store of strings, 32-bit integers and floats, kept in one SQLite
// file. Each key holds one value of one type; reading a key as another type gives the fallback.
//
// Writes are collected in one transaction that Save commits: what Save reports done is on disk
// and survives the process being killed; writes not yet saved are lost by a kill, never half
// applied. Closing the store (its destructor) saves pending writes as well.
//
// The file is held exclusively while the store is open. Opening never fails: a damaged file is
// moved aside with its journal files and a fresh store starts in its place; a location that
// cannot be written, or a file another process holds, leaves the store in memory for this run.
// Either case is one error on the engine log.
class SettingsStore {
public:
    // Opens the store file at `path`, creating it and its directory when missing.
    explicit SettingsStore(const std::string& path);
    // A store kept in memory only.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // True when writes reach a file; false for a store kept in memory.
    bool IsPersistent() const { return persistent_; }
    // The file the store was asked to use (empty for a store made in memory).
    const std::string& FilePath() const { return path_; }

    // Reads: a missing key, or one holding another type, gives `fallback`.
    bool Has(std::string_view key) const;
    std::string ReadString(std::string_view key, std::string_view fallback = {}) const;
    int32_t ReadInt(std::string_view key, int32_t fallback = 0) const;
    float ReadFloat(std::string_view key, float fallback = 0.0f) const;

    // Writes replace any earlier value of the key, whatever its type. False when the write
    // failed (reported on the engine log).
    bool WriteString(std::string_view key, std::string_view value);
    bool WriteInt(std::string_view key, int32_t value);
    bool WriteFloat(std::string_view key, float value);
    bool Remove(std::string_view key);
    bool RemoveAll();

    // Commits the writes made since the last save. True once they are durably on disk; false
    // when the commit failed or the store lives in memory.
    bool Save();
    bool HasUnsavedWrites() const { return inTransaction_; }
    // Writes and removals made through this store so far: lets callers and tests see whether
    // a write happened at all.
    uint64_t ChangeCount() const { return changeCount_; }

private:
    enum class ValueType : int { STRING = 1, INT = 2, FLOAT = 3 };
    enum class Change { UPSERT, REMOVE, REMOVE_ALL };
    // The open database and its prepared statements, kept out of this header.
    struct Handles;
    void OpenFile();
    void UseMemory();
    bool PrepareStatements();
    void CloseDatabase();

    // Steps the lookup for `key`; true with the statement on its row when the key holds `type`.
    bool Find(std::string_view key, ValueType type) const;
    // Runs the upsert whose value (parameter 3) the caller has bound.
    bool Upsert(std::string_view key, ValueType type);
    bool RunChange(Change change, std::string_view what);
    bool BeginIfNeeded();
    void ReportFailure(std::string_view what);

    std::string path_;
    std::unique_ptr<Handles> sql_;
    bool persistent_ = false;
    bool inTransaction_ = false;
    bool failureReported_ = false;
    uint64_t changeCount_ = 0;
};

}  // namespace engine
