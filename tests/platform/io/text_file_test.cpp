// Reading a whole file as text: only regular files are opened, and none larger than its cap.
#include "platform/io/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The destructor clears the folder when the test ends, a failed ASSERT that returns early
// included.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id keeps simultaneous runs apart and the random number separates folders
        // made within one process, so no run sees another's files.
        std::random_device random;
        path = fs::temp_directory_path() /
               ("runshot-text-file-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload reports failure through ec instead of throwing. A destructor
        // must not throw, and a folder left behind is no reason to fail the test.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A pipe once blocked the program for good and /dev/zero or a huge sparse file filled memory:
// each is refused at once, before any byte is read.
TEST(TextFile, OnlyARegularFileWithinItsCapIsRead) {
    // The number is the largest size still accepted: 1000 bytes pass and 1001 are refused. The
    // name becomes part of the fault wording, as in "the 1000 a test file may be".
    constexpr platform::TextFileLimit kLimit{1000, "test file"};
    TempFolder temp;
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& folder)> make;
        // An empty string is a successful read of an empty file, which is why a refusal needs a
        // separate state.
        std::optional<std::string> text;  // nothing: refused
        const char* fault;                // when refused
    };
    const std::vector<Case> cases = {
        {"a file",
         [](const fs::path& d) {
             // Binary mode writes the \r\n unaltered, and the expected text shows that reading
             // does not translate line ends either.
             std::ofstream(d / "a.txt", std::ios::binary) << "line one\r\nline two";
             return d / "a.txt";
         },
         "line one\r\nline two", ""},
        {"an empty file",
         [](const fs::path& d) {
             std::ofstream(d / "empty.txt");
             return d / "empty.txt";
         },
         "", ""},
        {"exactly the cap",
         [](const fs::path& d) {
             std::ofstream(d / "full.txt") << std::string(1000, 'x');
             return d / "full.txt";
         },
         std::string(1000, 'x'), ""},
        {"one byte past the cap",
         [](const fs::path& d) {
             std::ofstream(d / "over.txt") << std::string(1001, 'x');
             return d / "over.txt";
         },
         std::nullopt, "is 1001 bytes, more than the 1000 a test file may be"},
        {"a sparse file of 4 GB",
         [](const fs::path& d) {
             std::ofstream(d / "sparse.json");
             // Extending the file this way gives it a length without writing 4 GB of data. The ull
             // suffix matters, since 4 << 30 = 4294967296 does not fit in a 32-bit int.
             fs::resize_file(d / "sparse.json", 4ull << 30);
             return d / "sparse.json";
         },
         std::nullopt, "is 4294967296 bytes, more than the 1000 a test file may be"},
        {"a pipe",
         [](const fs::path& d) {
             ::mkfifo((d / "pipe").c_str(), 0600);
             return d / "pipe";
         },
         std::nullopt, "is not a regular file (a pipe, a device or a socket)"},
        {"a device", [](const fs::path&) { return fs::path("/dev/zero"); }, std::nullopt,
         "is not a regular file (a pipe, a device or a socket)"},
        {"a link to a device",
         [](const fs::path& d) {
             // The link has an ordinary file name, so the refusal has to come from what it points
             // to.
             fs::create_symlink("/dev/zero", d / "zero.json");
             return d / "zero.json";
         },
         std::nullopt, "is not a regular file (a pipe, a device or a socket)"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directories(d / "folder");
             return d / "folder";
         },
         std::nullopt, "is a folder, not a file"},
        {"nothing", [](const fs::path& d) { return d / "missing.txt"; }, std::nullopt, "does not exist"},
        {"a broken link",
         [](const fs::path& d) {
             // gone.txt is never created, so following the link finds nothing and the fault is the
             // same as for a missing file.
             fs::create_symlink(d / "gone.txt", d / "broken.txt");
             return d / "broken.txt";
         },
         std::nullopt, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.make(temp.path);
        std::string fault;
        const std::optional<std::string> text = platform::ReadTextFile(path, kLimit, fault);
        if (c.text) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(text) << fault;
            EXPECT_EQ(*text, c.text);
        } else {
            EXPECT_FALSE(text);
            EXPECT_EQ(fault, c.fault);
        }
    }
}

}  // namespace
