/*
 * Takes a non-blocking exclusive flock on construction and holds it by keeping the descriptor open
 * until destruction; under Emscripten the folder always counts as free.
 */
#include "platform/io/data_folder_lock.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__
    const std::filesystem::path file = folder / "runshot.lock";
    // Opened without O_TRUNC: the lock is not held yet, and truncating would wipe the holder's
    // pid.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another holder; any other flock error leaves the folder reported
        // as free.
        inUse_ = errno == EWOULDBLOCK;
        char text[32] = {};
        const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
        if (n > 0) holder_ = std::strtol(text, nullptr, 10);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The pid is only for the message another program prints; the lock holds without it.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    [[maybe_unused]] const bool written =
        ::ftruncate(fd_, 0) == 0 &&
        ::pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
#else
    (void)folder;
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
