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
int CheckWithoutLog(const std::filesystem::path& file, std::string& fault) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    uri += "?immutable=1";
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
    for (sqlite3_stmt** statement :
         {&selectStatement_, &hasStatement_, &upsertStatement_, &deleteStatement_, &deleteAllStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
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
        {&selectStatement_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&hasStatement_, "SELECT 1 FROM settings WHERE key = ?1"},
        {&upsertStatement_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)"},
        {&deleteStatement_, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAllStatement_, "DELETE FROM settings"},
    };
    for (auto& s : statements)
        if (sqlite3_prepare_v2(db_, s.sql, -1, s.statement, nullptr) != SQLITE_OK)
            return fail("unexpected settings table");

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
        // Not readable by this process (permissions, a folder in its place, an I/O error) says
        // nothing about what is inside: the player's progress may be there.
        Log::Warning(
            "settings store {}: cannot be opened ({}); it is left untouched and settings are kept in memory "
            "this session",
            file.string(), result.fault);
        OpenInMemory();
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

bool SqliteSettingsStore::RunToDone(sqlite3_stmt* statement, std::string_view action) const {
    if (!statement) return false;
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE;
    if (!ok) Log::Warning("settings store {}: could not {}: {}", Name(), action, sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (ok) PersistWrite(persistent_);
    return ok;
}

std::optional<SettingValue> SqliteSettingsStore::Read(const std::string& key) const {
    if (!selectStatement_) return std::nullopt;
    sqlite3_stmt* s = selectStatement_;
    BindKey(s, key);
    std::optional<SettingValue> value;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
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
                break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Warning("settings store {}: could not read '{}': {}", Name(), key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return value;
}

void SqliteSettingsStore::Write(const std::string& key, const SettingValue& value) {
    sqlite3_stmt* s = upsertStatement_;
    if (!s) return;
    BindKey(s, key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kText);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    RunToDone(s, fmt::format("write '{}'", key));
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    sqlite3_stmt* s = hasStatement_;
    if (!s) return false;
    BindKey(s, key);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Warning("settings store {}: could not look up '{}': {}", Name(), key, sqlite3_errmsg(db_));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_ROW;
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    if (!deleteStatement_) return;
    BindKey(deleteStatement_, key);
    RunToDone(deleteStatement_, fmt::format("delete '{}'", key));
}

void SqliteSettingsStore::DeleteAll() {
    RunToDone(deleteAllStatement_, "delete every key");
}

}  // namespace platform
