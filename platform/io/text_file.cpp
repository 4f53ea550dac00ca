#include "platform/io/text_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Why a file of this type is not read; nothing for a regular file.
std::optional<std::string> TypeFault(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return std::string("is a folder, not a file");
    return std::string("is not a regular file (a pipe, a device or a socket)");
}

std::string TooLarge(std::uintmax_t size, const TextFileLimit& limit) {
    return fmt::format("is {} bytes, more than the {} a {} may be", size, limit.maxBytes, limit.kind);
}

std::string Unreadable(int error) {
    return fmt::format("cannot be read ({})", std::strerror(error));
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const TextFileLimit& limit,
                                        std::string& fault) {
    // Looked at before it is opened: opening a pipe waits for a writer, and opening some devices
    // does something.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        fault = errno == ENOENT ? "does not exist" : Unreadable(errno);
        return std::nullopt;
    }
    if (auto type = TypeFault(status.st_mode)) {
        fault = *type;
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit.maxBytes) {
        fault = TooLarge(static_cast<std::uintmax_t>(status.st_size), limit);
        return std::nullopt;
    }
    // Never blocking, and looked at again: the path may have been replaced in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = Unreadable(errno);
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (::fstat(fd, &status) != 0) {
        fault = Unreadable(errno);
    } else if (auto type = TypeFault(status.st_mode)) {
        fault = *type;
    } else {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[1 << 16];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fault = Unreadable(errno);
                break;
            }
            if (n == 0) {
                text = std::move(bytes);
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
            // A file that grows while it is read is held to the same cap.
            if (bytes.size() > limit.maxBytes) {
                fault = TooLarge(bytes.size(), limit);
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

}  // namespace platform
