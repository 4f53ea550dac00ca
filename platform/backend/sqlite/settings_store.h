#pragma once
// Settings store in a SQLite file (settings.db in the data folder).
// Every write is its own committed transaction in a write-ahead log (settings.db-wal,
// with settings.db-shm beside it) with synchronous=NORMAL: a write that returned survives
// the process being killed, and no write waits for the disk. A file SQLite finds is not a
// database, or is malformed, is moved aside (never deleted) and a fresh store started
// in its place; one that cannot be opened at all is left untouched.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/io/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteSettingsStore : public SettingsStore {
  public:
    // In memory until Open is called.
    SqliteSettingsStore();
    explicit SqliteSettingsStore(const std::filesystem::path& file);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // Opens (or creates) the file. Never fails: a file that is not a database or is
    // malformed is moved to "<file>.corrupt-<UTC time>" and a fresh one made; one that
    // cannot be opened (no permission, a folder in its place, in use elsewhere) is left
    // untouched, and then, as when no file can be made at all, the store lives in
    // memory for this session. Each case logs a warning.
    void Open(const std::filesystem::path& file);
    void Close();

    const std::filesystem::path& file() const { return file_; }
    // False while the store lives in memory only (no usable file).
    bool IsPersistent() const { return persistent_; }
    // Where the last Open moved an unusable file, if it did.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

  protected:
    std::optional<SettingValue> Read(const std::string& key) const override;
    void Write(const std::string& key, const SettingValue& value) override;

  private:
    struct OpenResult {
        bool ok = false;
        int code = 0;  // SQLite primary result code of the fault
        std::string fault;
    };
    OpenResult TryOpen(const std::string& location);
    void OpenInMemory();
    // Runs a prepared statement that returns no rows; warns naming the action on failure.
    bool RunToDone(sqlite3_stmt* statement, std::string_view action) const;
    std::string Name() const;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStatement_ = nullptr;
    sqlite3_stmt* hasStatement_ = nullptr;
    sqlite3_stmt* upsertStatement_ = nullptr;
    sqlite3_stmt* deleteStatement_ = nullptr;
    sqlite3_stmt* deleteAllStatement_ = nullptr;
};

}  // namespace platform
