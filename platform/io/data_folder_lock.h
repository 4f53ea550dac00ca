#pragma once
// One program per data folder: two games writing one settings store would each overwrite the
// other's purse with their own. The lock is an flock on runshot.lock in the folder, which holds
// the pid of the program that has it; the system lets it go when that program ends, however it
// ends. The browser has one page per store and no such locks: there the folder is always free.
#include <filesystem>

namespace platform {

class DataFolderLock {
  public:
    // Takes the folder, or finds it taken. A lock file that cannot be made (a read-only folder,
    // where nothing is written anyway) leaves the folder free.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another program holds the folder.
    bool InUse() const { return inUse_; }
    // That program's pid, as it wrote it; 0 when unknown.
    long holder() const { return holder_; }

  private:
    int fd_ = -1;
    bool inUse_ = false;
    long holder_ = 0;
};

}  // namespace platform
