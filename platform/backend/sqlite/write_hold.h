#pragma once
// Holds a write transaction on a SQLite file from a connection of its own, as another process
// writing the settings store does: for tests and tools that check the store never waits for it,
// and that write what another program (or a newer version) would.
#include <filesystem>
#include <string>

struct sqlite3;

namespace platform {

class SqliteWriteHold {
  public:
    // Holds the file from construction until Release or destruction; held() says whether it could.
    explicit SqliteWriteHold(const std::filesystem::path& file);
    ~SqliteWriteHold();
    SqliteWriteHold(const SqliteWriteHold&) = delete;
    SqliteWriteHold& operator=(const SqliteWriteHold&) = delete;

    bool held() const { return held_; }
    // Runs SQL inside the transaction; false when it fails or nothing is held.
    bool Run(const std::string& sql);
    // Commits what Run did and lets the file go.
    void Release();

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace platform
