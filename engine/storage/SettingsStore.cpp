#include "engine/storage/SettingsStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"

// Durability: the store runs SQLite in WAL mode with synchronous=FULL, so a committed
// transaction is flushed to the log file before COMMIT returns, and a kill at any moment
// leaves either the state before or after each commit. Writes open one transaction that Save
// commits, which makes a batch of writes (a reset to defaults, say) all-or-nothing and costs
// one flush per save instead of one per write. The connection holds the file exclusively for
// the whole run (no shared-memory index, no lock traffic per statement); a second copy of the
// game started meanwhile finds it locked and keeps its settings in memory.
//
// Damage: a file of garbage opens without error and fails on the first statement with
// SQLITE_NOTADB; damaged pages give SQLITE_CORRUPT or a quick_check result other than "ok".
// Such a file is renamed aside together with its -wal, -shm and -journal companions (a stale
// log left behind would otherwise be replayed into the fresh store) and a new file is begun.

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB) "
    "WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT type, value FROM kv WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemoveSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kRemoveAllSql = "DELETE FROM kv";
constexpr std::array<const char*, 4> kStatementSql = {kSelectSql, kUpsertSql, kRemoveSql,
                                                      kRemoveAllSql};
constexpr std::array<const char*, 4> kCompanionSuffixes = {"", "-wal", "-shm", "-journal"};
// Long enough to ride out a store being closed by a process that is just ending.
constexpr int kBusyTimeoutMs = 250;
constexpr const char* kInMemoryNotice = "settings are kept in memory for this run";

enum class Problem { NONE, DAMAGED, UNUSABLE };

// The outcome of opening and checking a store file: an open handle, or the problem found.
struct Attempt {
    sqlite3* db = nullptr;
    Problem problem = Problem::NONE;
    std::string reason;
};

Problem Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Problem::DAMAGED
                                                                 : Problem::UNUSABLE;
}

std::string Describe(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{}, SQLite code {}", message, rc & 0xff);
}

Attempt Fail(Attempt attempt, Problem problem, std::string reason) {
    sqlite3_close(attempt.db);
    return Attempt{nullptr, problem, std::move(reason)};
}

Attempt FailWith(Attempt attempt, int rc) {
    Problem problem = Classify(rc);
    std::string reason = Describe(attempt.db, rc);
    return Fail(attempt, problem, std::move(reason));
}

// Runs PRAGMA quick_check; SQLITE_OK with `verdict` set to its first line, or the error.
int QuickCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            // The verdict may span lines; the log wants one.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Prepares every statement the store uses once, so that a kv table of the wrong shape is
// caught at opening time rather than on the first write.
int CheckStatements(sqlite3* db) {
    for (const char* sql : kStatementSql) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

int Configure(sqlite3* db) {
    const char* steps[] = {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL",
                           "PRAGMA synchronous=FULL", "BEGIN IMMEDIATE", "COMMIT"};
    for (const char* sql : steps) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

// A non-empty file must begin with SQLite's magic string. Checking it before SQLite opens the
// file keeps the companions of a foreign file intact: SQLite deletes a log file it finds beside a
// database that is not in WAL mode.
bool HasForeignHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    std::optional<uint64_t> length = Files::Length(path);
    if (!length || *length == 0) {
        return false;
    }
    char header[sizeof(kMagic)] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof(header));
    return in.gcount() != static_cast<std::streamsize>(sizeof(header)) ||
           std::memcmp(header, kMagic, sizeof(kMagic)) != 0;
}

Attempt OpenAndCheck(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    std::string error;
    if (!dir.empty() && !Files::CreateDirectories(dir, &error)) {
        return Attempt{nullptr, Problem::UNUSABLE,
                       fmt::format("cannot create directory {}: {}", dir, error)};
    }
    if (HasForeignHeader(path)) {
        return Attempt{nullptr, Problem::DAMAGED, Describe(nullptr, SQLITE_NOTADB)};
    }
    Attempt attempt;
    int rc = sqlite3_open_v2(path.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        return FailWith(attempt, rc);
    }
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(attempt.db, "main") == 1) {
        return Fail(attempt, Problem::UNUSABLE, "the file is read-only");
    }
    std::string verdict;
    rc = QuickCheck(attempt.db, verdict);
    if (rc != SQLITE_OK) {
        return FailWith(attempt, rc);
    }
    if (verdict != "ok") {
        return Fail(attempt, Problem::DAMAGED, "integrity check failed: " + verdict);
    }
    rc = sqlite3_exec(attempt.db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return FailWith(attempt, rc);
    }
    // Checked before the journal mode changes, so that a foreign file is moved aside untouched.
    rc = CheckStatements(attempt.db);
    if (rc != SQLITE_OK) {
        return Fail(attempt, Problem::DAMAGED,
                    "unexpected table layout: " + Describe(attempt.db, rc));
    }
    rc = Configure(attempt.db);
    if (rc != SQLITE_OK) {
        return FailWith(attempt, rc);
    }
    return attempt;
}

// The first "<path>.damaged", "<path>.damaged2", ... with no file of that family present.
std::string AsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        bool taken = false;
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Files::Exists(candidate + suffix);
        }
        if (!taken) {
            return candidate;
        }
    }
}

// Renames the store file and its companions aside; returns the new name of the store file.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    aside = AsideName(path);
    for (const char* suffix : kCompanionSuffixes) {
        std::string from = path + suffix;
        if (Files::Exists(from) && !Files::Rename(from, aside + suffix, &error)) {
            error = fmt::format("cannot rename {}: {}", from, error);
            return false;
        }
    }
    return true;
}

// Moves a damaged file aside and opens a fresh one in its place, with one error on the engine
// log whatever the outcome.
Attempt ReplaceDamagedFile(const std::string& path, const std::string& damage) {
    std::string aside;
    std::string error;
    if (!MoveAside(path, aside, error)) {
        Log::Error(
            fmt::format("Settings store {} is damaged ({}) and could not be moved aside ({}); {}",
                        path, damage, error, kInMemoryNotice));
        return Attempt{nullptr, Problem::UNUSABLE, error};
    }
    Attempt fresh = OpenAndCheck(path);
    if (fresh.problem != Problem::NONE) {
        Log::Error(
            fmt::format("Settings store {} is damaged ({}); moved it to {} but could not "
                        "start a fresh store ({}); {}",
                        path, damage, aside, fresh.reason, kInMemoryNotice));
        return fresh;
    }
    Log::Error(
        fmt::format("Settings store {} is damaged ({}); moved it to {} and started a fresh "
                    "store",
                    path, damage, aside));
    return fresh;
}

// Clears a statement's row and bindings when it goes out of scope.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

}  // namespace

struct SettingsStore::Handles {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    sqlite3_stmt* For(Change change) const {
        switch (change) {
            case Change::UPSERT:
                return upsert;
            case Change::REMOVE:
                return remove;
            default:
                return removeAll;
        }
    }
};

SettingsStore::SettingsStore(const std::string& path)
    : path_(path), sql_(std::make_unique<Handles>()) {
    OpenFile();
}

SettingsStore::SettingsStore() : sql_(std::make_unique<Handles>()) {
    UseMemory();
}

SettingsStore::~SettingsStore() {
    if (inTransaction_) {
        Save();
    }
    CloseDatabase();
}

void SettingsStore::OpenFile() {
    Attempt attempt = OpenAndCheck(path_);
    if (attempt.problem == Problem::DAMAGED) {
        attempt = ReplaceDamagedFile(path_, attempt.reason);
    } else if (attempt.problem == Problem::UNUSABLE) {
        Log::Error(fmt::format("Settings store {} cannot be used ({}); {}", path_, attempt.reason,
                               kInMemoryNotice));
    }
    if (attempt.problem != Problem::NONE) {
        UseMemory();
        return;
    }
    sql_->db = attempt.db;
    persistent_ = PrepareStatements();
    if (!persistent_) {
        Log::Error(fmt::format("Settings store {} cannot be used ({}); {}", path_,
                               Describe(sql_->db, sqlite3_errcode(sql_->db)), kInMemoryNotice));
        UseMemory();
    }
}

void SettingsStore::UseMemory() {
    CloseDatabase();
    persistent_ = false;
    if (sqlite3_open(":memory:", &sql_->db) != SQLITE_OK ||
        sqlite3_exec(sql_->db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !PrepareStatements()) {
        // Only out of memory gets here; the store then answers every read with its fallback.
        CloseDatabase();
    }
}

bool SettingsStore::PrepareStatements() {
    sqlite3_stmt** slots[] = {&sql_->select, &sql_->upsert, &sql_->remove, &sql_->removeAll};
    for (size_t i = 0; i < kStatementSql.size(); ++i) {
        if (sqlite3_prepare_v3(sql_->db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, slots[i],
                               nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void SettingsStore::CloseDatabase() {
    for (sqlite3_stmt** slot : {&sql_->select, &sql_->upsert, &sql_->remove, &sql_->removeAll}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
    sqlite3_close(sql_->db);
    sql_->db = nullptr;
    inTransaction_ = false;
}

bool SettingsStore::Find(std::string_view key, ValueType type) const {
    if (sql_->db == nullptr || BindText(sql_->select, 1, key) != SQLITE_OK) {
        return false;
    }
    return sqlite3_step(sql_->select) == SQLITE_ROW &&
           sqlite3_column_int(sql_->select, 0) == static_cast<int>(type);
}

bool SettingsStore::Has(std::string_view key) const {
    if (sql_->db == nullptr) {
        return false;
    }
    ResetOnExit reset(sql_->select);
    return BindText(sql_->select, 1, key) == SQLITE_OK && sqlite3_step(sql_->select) == SQLITE_ROW;
}

std::string SettingsStore::ReadString(std::string_view key, std::string_view fallback) const {
    ResetOnExit reset(sql_->select);
    if (!Find(key, ValueType::STRING) || sqlite3_column_type(sql_->select, 1) != SQLITE_TEXT) {
        return std::string(fallback);
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(sql_->select, 1));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(sql_->select, 1)));
}

int32_t SettingsStore::ReadInt(std::string_view key, int32_t fallback) const {
    ResetOnExit reset(sql_->select);
    if (!Find(key, ValueType::INT) || sqlite3_column_type(sql_->select, 1) != SQLITE_INTEGER) {
        return fallback;
    }
    return static_cast<int32_t>(sqlite3_column_int(sql_->select, 1));
}

float SettingsStore::ReadFloat(std::string_view key, float fallback) const {
    ResetOnExit reset(sql_->select);
    if (!Find(key, ValueType::FLOAT) || sqlite3_column_type(sql_->select, 1) != SQLITE_FLOAT) {
        return fallback;
    }
    return static_cast<float>(sqlite3_column_double(sql_->select, 1));
}

bool SettingsStore::WriteString(std::string_view key, std::string_view value) {
    return sql_->db != nullptr && BindText(sql_->upsert, 3, value) == SQLITE_OK &&
           Upsert(key, ValueType::STRING);
}

bool SettingsStore::WriteInt(std::string_view key, int32_t value) {
    return sql_->db != nullptr && sqlite3_bind_int(sql_->upsert, 3, value) == SQLITE_OK &&
           Upsert(key, ValueType::INT);
}

bool SettingsStore::WriteFloat(std::string_view key, float value) {
    return sql_->db != nullptr &&
           sqlite3_bind_double(sql_->upsert, 3, static_cast<double>(value)) == SQLITE_OK &&
           Upsert(key, ValueType::FLOAT);
}

bool SettingsStore::Upsert(std::string_view key, ValueType type) {
    if (BindText(sql_->upsert, 1, key) != SQLITE_OK ||
        sqlite3_bind_int(sql_->upsert, 2, static_cast<int>(type)) != SQLITE_OK) {
        ResetOnExit reset(sql_->upsert);
        ReportFailure(fmt::format("write of \"{}\"", key));
        return false;
    }
    return RunChange(Change::UPSERT, fmt::format("write of \"{}\"", key));
}

bool SettingsStore::Remove(std::string_view key) {
    if (sql_->db == nullptr || BindText(sql_->remove, 1, key) != SQLITE_OK) {
        return false;
    }
    return RunChange(Change::REMOVE, fmt::format("removal of \"{}\"", key));
}

bool SettingsStore::RemoveAll() {
    return sql_->db != nullptr && RunChange(Change::REMOVE_ALL, "removal of all keys");
}

bool SettingsStore::RunChange(Change change, std::string_view what) {
    sqlite3_stmt* statement = sql_->For(change);
    ResetOnExit reset(statement);
    if (!BeginIfNeeded() || sqlite3_step(statement) != SQLITE_DONE) {
        ReportFailure(what);
        // Some failures (a full disk, an I/O error) roll back the whole transaction.
        inTransaction_ = inTransaction_ && sqlite3_get_autocommit(sql_->db) == 0;
        return false;
    }
    ++changeCount_;
    failureReported_ = false;
    return true;
}

bool SettingsStore::BeginIfNeeded() {
    if (!inTransaction_) {
        inTransaction_ =
            sqlite3_exec(sql_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    return inTransaction_;
}

bool SettingsStore::Save() {
    if (sql_->db == nullptr) {
        return false;
    }
    if (inTransaction_) {
        if (sqlite3_exec(sql_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            ReportFailure("save");
            // A failed commit may have rolled the transaction back; follow SQLite's view of it.
            inTransaction_ = sqlite3_get_autocommit(sql_->db) == 0;
            return false;
        }
        inTransaction_ = false;
    }
    failureReported_ = false;
    return persistent_;
}

// One error per run of failures, so a full disk does not flood the log with a line per write.
void SettingsStore::ReportFailure(std::string_view what) {
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    Log::Error(fmt::format("Settings store {}: {} failed ({})", path_.empty() ? "in memory" : path_,
                           what, Describe(sql_->db, sqlite3_errcode(sql_->db))));
}

}  // namespace engine
