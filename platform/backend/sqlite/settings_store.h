#pragma once
// Settings store in a SQLite file (settings.db in the data folder).
// Every write (or batch of writes) is its own committed transaction in a write-ahead log
// (settings.db-wal, with settings.db-shm beside it) with synchronous=NORMAL: a write that
// returned survives the process being killed, and no write waits for the disk. The values are
// read into memory at open, so reads never touch the file. A write never waits for a lock
// either: while another process holds the file, changes are kept in memory and committed
// together by a later Flush (each frame), or at Close. A file SQLite finds is not a database,
// is malformed, or is another program's database, is moved aside (never deleted) and a fresh
// store started in its place; one that cannot be opened at all is left untouched (and read,
// when it can be read). Rows of a type this version does not know are kept as they are.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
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
    // Changes made but not yet in the file (it was locked by another process).
    size_t PendingCount() const { return pending_.size(); }

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

  protected:
    std::optional<SettingValue> Read(const std::string& key) const override;
    void Write(const std::string& key, const SettingValue& value) override;

  private:
    // The pending changes become what the store holds (after they are written, where they are).
    void TakePending();
    struct OpenResult {
        bool ok = false;
        int code = 0;  // SQLite primary result code of the fault
        std::string fault;
    };
    OpenResult TryOpen(const std::string& location);
    void OpenInMemory();
    // Reads every row into memory; false (with the fault) when they cannot be read.
    bool LoadRows(sqlite3* db, std::string& fault);
    // The same from a file this process may read but not write: its values, for this session.
    bool LoadRows(const std::filesystem::path& file, std::string& fault);
    void Change(const std::string& key, std::optional<SettingValue> value);
    // Runs a prepared statement that returns no rows; the SQLite result code.
    int RunToDone(sqlite3_stmt* statement);
    std::string Name() const;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    bool persistent_ = false;
    // What the file holds, and what the game sees (the file plus the pending changes).
    std::map<std::string, SettingValue> committed_;
    std::map<std::string, SettingValue> values_;
    // Changes not yet committed; no value deletes the key.
    std::map<std::string, std::optional<SettingValue>> pending_;
    // Rows this version cannot read (an unknown type tag): never overwritten nor deleted.
    std::set<std::string> foreign_;
    bool heldBack_ = false;  // the last flush met a lock; said once until it gets through
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsertStatement_ = nullptr;
    sqlite3_stmt* deleteStatement_ = nullptr;
};

}  // namespace platform
