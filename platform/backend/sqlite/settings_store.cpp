#include "platform/backend/sqlite/settings_store.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"

namespace platform {

namespace {

// Type tags kept beside each value, so a read with another type gives the default.
enum ValueType : int { kInt = 0, kFloat = 1, kText = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// In the browser the data folder is in memory, mirrored to IndexedDB: a committed write is kept
// across visits once it is copied there (the page's persistData, web/pre.js).
void PersistWrite(bool persistent) {
#ifdef __EMSCRIPTEN__
    if (persistent)
        EM_ASM({
            if (Module["persistData"]) Module["persistData"]();
        });
#else
    (void)persistent;
#endif
}

// The files SQLite keeps beside a database: a rollback journal, or a write-ahead log and its index.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Moves the file, and any journal SQLite left beside it, to a free
// "<file>.corrupt-<stamp>" name. Nothing is deleted.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    for (int n = 2; PathExists(target); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A hot journal left beside a bad file would otherwise be replayed into the
    // fresh store; it belongs with the file it came from.
    for (const char* suffix : kSideSuffixes) {
        std::filesystem::path side = file.string() + suffix;
        if (PathExists(side)) {
            std::filesystem::rename(side, target.string() + suffix, ec);
            if (ec)
                Log::Warning("settings store: could not move {} beside {}: {}", side.string(),
                             target.string(), ec.message());
        }
    }
    return target;
}

// Asks for a journal mode; returns the one in force afterwards ("" when the question fails).
std::string JournalMode(sqlite3* db, const char* wanted) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("PRAGMA journal_mode=") + wanted;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "";
    std::string mode;
    if (sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            mode = reinterpret_cast<const char*>(text);
    sqlite3_finalize(statement);
    return mode;
}

bool LogBeside(const std::filesystem::path& file) {
    return PathExists(file.string() + "-wal") || PathExists(file.string() + "-shm");
}

// Runs SQLite's quick check; "" when it passes, else the verdict or why it could not run.
std::string QuickCheck(sqlite3* db, int& code) {
    sqlite3_stmt* check = nullptr;
    code = SQLITE_OK;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        code = sqlite3_errcode(db) & 0xff;
        return std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    std::string verdict;
    int rc;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (!verdict.empty()) verdict += "; ";
        verdict += text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) {
        code = sqlite3_errcode(db) & 0xff;
        return std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    if (verdict == "ok") return "";
    code = SQLITE_CORRUPT;
    return "integrity check failed: " + verdict;
}

// The file alone, read-only, as immutable: SQLite neither opens nor (at close) deletes a log
// beside it. Closing a file it could not read would otherwise drop the log that belongs with it.
// The primary result code of the fault, SQLITE_OK when the file passes or cannot be opened so.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

int CheckWithoutLog(const std::filesystem::path& file, std::string& fault) {
    const std::string uri = ImmutableUri(file);
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
        fault = QuickCheck(db, code);
    sqlite3_close(db);
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? code : SQLITE_OK;
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool IsLockFault(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// "" for a file that is empty or holds this store's one table; else what makes it another
// program's database. Asked before anything is written into it.
std::string ForeignTables(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY name",
                           -1, &s, nullptr) != SQLITE_OK)
        return "";
    std::string others;
    bool ours = false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string name = text ? text : "";
        if (name == "settings") {
            ours = true;
            continue;
        }
        others += (others.empty() ? "" : ", ") + name;
    }
    sqlite3_finalize(s);
    if (!others.empty()) return fmt::format("another program's database (tables: {})", others);
    if (!ours) return "";
    sqlite3_stmt* columns = nullptr;
    const bool fits = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings LIMIT 0", -1, &columns,
                                         nullptr) == SQLITE_OK;
    sqlite3_finalize(columns);
    return fits ? "" : "another program's database (a settings table of other columns)";
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore() {
    OpenInMemory();
}

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& file) {
    Open(file);
}

SqliteSettingsStore::~SqliteSettingsStore() {
    Close();
}

void SqliteSettingsStore::Close() {
    if (db_ && persistent_ && !pending_.empty()) {
        // The last chance for what a lock held back: here, at the end, a short wait is fine.
        sqlite3_busy_timeout(db_, 2000);
        if (!Flush())
            Log::Warning(
                "settings store {}: still locked by another process; {} change(s) of this session "
                "could not be stored",
                Name(), pending_.size());
    }
    for (sqlite3_stmt** statement : {&upsertStatement_, &deleteStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
    pending_.clear();
}

std::string SqliteSettingsStore::Name() const {
    return persistent_ ? file_.string() : "(in memory)";
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(const std::string& location) {
    OpenResult result;
    auto fail = [&](std::string what) {
        result.code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_CANTOPEN;
        result.fault = db_ ? fmt::format("{}: {}", what, sqlite3_errmsg(db_)) : what;
        Close();
        return result;
    };

    if (sqlite3_open_v2(location.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("cannot open");
    // Another copy of the game holding the file briefly should not look like corruption.
    sqlite3_busy_timeout(db_, 2000);

    // Reading the header and the pages is where a foreign or damaged file shows.
    int code = SQLITE_OK;
    if (std::string fault = QuickCheck(db_, code); !fault.empty()) {
        Close();
        result.code = code;
        result.fault = std::move(fault);
        return result;
    }
    // Another program's database is not ours to write into: it goes aside like a damaged one.
    if (std::string fault = ForeignTables(db_); !fault.empty()) {
        Close();
        result.code = SQLITE_NOTADB;
        result.fault = std::move(fault);
        return result;
    }

    // Write-ahead logging with synchronous=NORMAL: a commit appends to settings.db-wal and
    // returns without waiting for the disk, and only checkpoints sync. Every commit that
    // returned survives the process being killed (the log is in the operating system's hands);
    // only a crash of the system itself can lose the last few. A file that cannot take a
    // write-ahead log (a read-only one) keeps the rollback journal with synchronous=FULL.
    const char* sync = "PRAGMA synchronous=FULL";
    if (location != ":memory:" && JournalMode(db_, "WAL") == "wal") sync = "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db_, sync, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot set synchronous writes");
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot create the settings table");

    // Preparing also checks an existing table has the columns we use.
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&upsertStatement_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)"},
        {&deleteStatement_, "DELETE FROM settings WHERE key = ?1"},
    };
    for (auto& s : statements)
        if (sqlite3_prepare_v2(db_, s.sql, -1, s.statement, nullptr) != SQLITE_OK)
            return fail("unexpected settings table");
    std::string fault;
    if (!LoadRows(db_, fault)) return fail(fault);
    // From here on a lock held by another process is met at once and the write retried later:
    // a frame never waits for the file.
    sqlite3_busy_timeout(db_, 0);

    result.ok = true;
    return result;
}

void SqliteSettingsStore::OpenInMemory() {
    Close();
    OpenResult result = TryOpen(":memory:");
    if (!result.ok) Log::Error("settings store: cannot even open an in-memory store: {}", result.fault);
    persistent_ = false;
}

void SqliteSettingsStore::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    movedAside_.reset();
    committed_.clear();
    values_.clear();
    foreign_.clear();
    heldBack_ = false;

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    OpenResult result;
    if (LogBeside(file)) result.code = CheckWithoutLog(file, result.fault);
    if (result.code == SQLITE_OK) result = TryOpen(file.string());
    if (result.ok) {
        persistent_ = true;
        return;
    }
    if (!PathExists(file)) {
        Log::Warning("settings store {}: cannot create it ({}); settings are kept in memory this session",
                     file.string(), result.fault);
        OpenInMemory();
        return;
    }
    if (result.code == SQLITE_BUSY || result.code == SQLITE_LOCKED) {
        // In use elsewhere, not damaged: leave it exactly where it is.
        Log::Warning(
            "settings store {}: in use by another process ({}); settings are kept in memory this session",
            file.string(), result.fault);
        OpenInMemory();
        return;
    }
    if (result.code != SQLITE_NOTADB && result.code != SQLITE_CORRUPT) {
        // Not writable by this process (permissions, a folder in its place, an I/O error) says
        // nothing about what is inside: the player's progress may be there, and is read if it can be.
        OpenInMemory();
        std::string readFault;
        if (LoadRows(file, readFault)) {
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            const bool folderReadOnly = ::access(folder.c_str(), W_OK) != 0;
            Log::Warning(
                "settings store {}: cannot be written ({}){}; it is left untouched and its progress read, "
                "but progress made this session will not be kept",
                file.string(), result.fault,
                folderReadOnly ? fmt::format(": the folder {} is read-only", folder.string()) : "");
            return;
        }
        Log::Warning(
            "settings store {}: cannot be opened ({}); it is left untouched and settings are kept in memory "
            "this session",
            file.string(), result.fault);
        return;
    }

    std::string moveError;
    movedAside_ = MoveAside(file, moveError);
    if (!movedAside_) {
        Log::Warning(
            "settings store {}: unusable ({}) and could not be moved aside ({}); it is left untouched and "
            "settings are kept in memory this session",
            file.string(), result.fault, moveError);
        OpenInMemory();
        return;
    }
    Log::Warning("settings store {}: unusable ({}); moved it to {} and started a fresh store", file.string(),
                 result.fault, movedAside_->string());

    result = TryOpen(file.string());
    if (result.ok) {
        persistent_ = true;
        return;
    }
    Log::Warning(
        "settings store {}: cannot create a fresh store ({}); settings are kept in memory this session",
        file.string(), result.fault);
    OpenInMemory();
}

int SqliteSettingsStore::RunToDone(sqlite3_stmt* statement) {
    if (!statement) return SQLITE_MISUSE;
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

bool SqliteSettingsStore::LoadRows(sqlite3* db, std::string& fault) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value, key FROM settings", -1, &s, nullptr) != SQLITE_OK) {
        fault = fmt::format("cannot read the settings: {}", sqlite3_errmsg(db));
        return false;
    }
    committed_.clear();
    foreign_.clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        std::optional<SettingValue> value;
        bool unknownType = false;
        int column = sqlite3_column_type(s, 1);
        switch (sqlite3_column_int(s, 0)) {
            case kInt:
                if (column == SQLITE_INTEGER) {
                    // Another program may have stored more than an int holds: the nearest int, not its low
                    // bits.
                    const sqlite3_int64 stored = sqlite3_column_int64(s, 1);
                    value = static_cast<int>(std::clamp<sqlite3_int64>(stored, INT_MIN, INT_MAX));
                    if (stored != std::get<int>(*value))
                        Log::Warning("settings store {}: '{}' holds {}, past the range of an int; read as {}",
                                     Name(), key, stored, std::get<int>(*value));
                }
                break;
            case kFloat:
                // SQLite keeps NaN as NULL.
                if (column == SQLITE_FLOAT || column == SQLITE_INTEGER)
                    value = static_cast<float>(sqlite3_column_double(s, 1));
                else if (column == SQLITE_NULL)
                    value = std::numeric_limits<float>::quiet_NaN();
                break;
            case kText:
                if (column == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                    value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                }
                break;
            default:
                unknownType = true;
                break;
        }
        if (value)
            committed_[key] = *value;
        else if (unknownType)
            foreign_.insert(key);
    }
    if (rc != SQLITE_DONE) fault = fmt::format("cannot read the settings: {}", sqlite3_errmsg(db));
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        committed_.clear();
        foreign_.clear();
        return false;
    }
    values_ = committed_;
    // A newer version's values: read as defaults, and kept in the file as they are.
    if (!foreign_.empty()) {
        std::string keys;
        for (const std::string& key : foreign_)
            keys += fmt::format("{}'{}'", keys.empty() ? "" : ", ", key);
        Log::Warning(
            "settings store {}: {} holds a value of a type this version does not know; kept as it is",
            file_.string(), keys);
    }
    return true;
}

bool SqliteSettingsStore::LoadRows(const std::filesystem::path& file, std::string& fault) {
    // A write-ahead log needs its index file beside it, which a read-only folder cannot hold: the
    // file alone is read then, as it was when last closed.
    for (const std::string& location : {file.string(), ImmutableUri(file)}) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                  SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 2000);
            ok = LoadRows(db, fault);
        } else {
            fault = sqlite3_errmsg(db);
        }
        sqlite3_close(db);
        if (ok) return true;
    }
    return false;
}

std::optional<SettingValue> SqliteSettingsStore::Read(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteSettingsStore::Change(const std::string& key, std::optional<SettingValue> value) {
    if (value)
        values_[key] = *value;
    else
        values_.erase(key);
    // Rows this version cannot read stay as they are; the change lives for this session.
    if (foreign_.count(key)) return;
    pending_[key] = std::move(value);
    if (!InBatch()) Flush();
}

void SqliteSettingsStore::TakePending() {
    for (auto& [key, value] : pending_)
        if (value)
            committed_[key] = *value;
        else
            committed_.erase(key);
    pending_.clear();
}

bool SqliteSettingsStore::Flush() {
    if (pending_.empty()) return true;
    if (InBatch()) return false;
    if (!persistent_ || !db_) {
        TakePending();
        return true;
    }
    // All the pending changes in one transaction: what went together stays together.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* s = value ? upsertStatement_ : deleteStatement_;
        BindKey(s, key);
        if (!value) {
            // A deletion binds the key alone.
        } else if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(s, 2, kInt);
            sqlite3_bind_int64(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(s, 2, kFloat);
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(s, 2, kText);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        rc = RunToDone(s);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        TakePending();
        PersistWrite(persistent_);
        if (heldBack_)
            Log::Info("settings store {}: no longer locked; the held back changes are stored", Name());
        heldBack_ = false;
        return true;
    }
    const std::string fault = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsLockFault(rc)) {
        if (!heldBack_)
            Log::Warning(
                "settings store {}: locked by another process ({}); changes are kept in memory and stored "
                "once "
                "it is free",
                Name(), fault);
        heldBack_ = true;
        return false;
    }
    // Anything else (a full disk, an I/O error) will not pass on a retry: the changes are dropped
    // and the game goes on with what the file holds.
    std::string keys;
    for (const auto& [key, value] : pending_)
        keys += fmt::format("{}'{}'", keys.empty() ? "" : ", ", key);
    Log::Warning("settings store {}: could not store {}: {}", Name(), keys, fault);
    for (const auto& [key, value] : pending_) {
        auto kept = committed_.find(key);
        if (kept != committed_.end())
            values_[key] = kept->second;
        else
            values_.erase(key);
    }
    pending_.clear();
    return true;
}

void SqliteSettingsStore::Write(const std::string& key, const SettingValue& value) {
    Change(key, value);
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0 || foreign_.count(key) > 0;
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    Change(key, std::nullopt);
}

void SqliteSettingsStore::DeleteAll() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    Batch batch(this);
    for (const std::string& key : keys)
        Change(key, std::nullopt);
}

}  // namespace platform
