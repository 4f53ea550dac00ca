#pragma once
// What the fuzz targets share: the input as text, written to a file when the code under test
// reads files, and a quiet log (warnings are the expected answer to most inputs).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, made once and kept for the process's life.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("runshot-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = ScratchFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline void Quiet() {
    static const bool quiet = [] {
        platform::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
