#pragma once
// Reading a whole file named by a user or a folder as text. Only a regular file is opened — a
// pipe would block the program and a device such as /dev/zero never ends — and only one no
// larger than the caller's cap is read, so a huge or sparse file is refused before it fills
// memory. Every file the program reads for its data goes through here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a kind of file may hold at the most, and how a message names that kind.
struct TextFileLimit {
    std::uintmax_t maxBytes;
    const char* kind;  // "level file"
};

// The file's text; nothing when it can't be read, with `fault` saying why, without the path:
// "does not exist", "is a folder, not a file", "is not a regular file (a pipe, a device or a
// socket)", "is 4294967296 bytes, more than the 16777216 a level file may be", "cannot be read
// (Permission denied)".
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const TextFileLimit& limit,
                                        std::string& fault);

}  // namespace platform
