/*
 * One transaction spans construction to Release: Run adds to it, Release commits it, and held_
 * gates both steps.
 */
#include "platform/backend/sqlite/write_hold.h"

#include <sqlite3.h>

namespace platform {

SqliteWriteHold::SqliteWriteHold(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return;
    // IMMEDIATE takes the write lock now; a plain BEGIN would defer it to the first write.
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteWriteHold::~SqliteWriteHold() {
    Release();
}

bool SqliteWriteHold::Run(const std::string& sql) {
    return held_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteWriteHold::Release() {
    if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    held_ = false;
    // A failed open can still leave a handle to close, so this tests db_ rather than held_.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace platform
