// Level folders: which files are levels, and what is wrong with a folder or a level file.
#include "level/level_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Corvane::Tools::LevelEditor::LevelFolder;

// The process id in the name keeps test processes running side by side out of each other's folder.
// Tests within one process share the path, so one TempDir must be gone before the next is made;
// two alive at once would wipe each other's files.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("runshot_level_folder_" + std::to_string(::getpid()));
    TempDir() {
        // A run that died before its destructor leaves its files behind, and they would count as
        // levels here. A missing path is no error for remove_all.
        fs::remove_all(path);
        fs::create_directories(path / "levels");
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path levels() const { return path / "levels"; }
    // The stream is a temporary, so the file is closed by the end of the statement and the text is
    // there for the next line to read. The parent folder must exist already: a failed open goes
    // unreported.
    void Write(const fs::path& file, const std::string& text = "{}") { std::ofstream(file) << text; }
};

TEST(LevelFolder, OnlyFilesNamedLevelNCountInNumberOrder) {
    TempDir dir;
    for (const char* name : {"Level 10.json", "Level 2.json", "Level 0.json", "README.md", "Level 01.json",
                             "Level x.json", "Level 3.txt", "level 4.json", "Level .json"})
        dir.Write(dir.levels() / name);
    const LevelFolder folder(dir.levels());
    EXPECT_EQ(folder.fault(), "");
    // Sorted as text, 10 would come before 2.
    EXPECT_EQ(folder.numbers(), (std::vector<int>{0, 2, 10}));
    EXPECT_TRUE(folder.Has(10));
    // "Level 01.json" is on the disk, so a reader that dropped leading zeros would wrongly find a
    // level 1.
    EXPECT_FALSE(folder.Has(1));
    std::string error;
    EXPECT_EQ(folder.Read(2, error), "{}");
    // The JSON files that are never read are named, once, in one line.
    EXPECT_EQ(folder.skipped(),
              (std::vector<std::string>{"Level .json", "Level 01.json", "Level x.json", "level 4.json"}));
    // README.md and "Level 3.txt" are not among the 4, as only .json files are reported. The names
    // come in byte order: a space sorts before "0", "0" before "x", and a capital L before a small
    // one.
    EXPECT_EQ(
        folder.SkippedWarning(),
        "levels folder " + dir.levels().string() +
            ": skipped 4 files not named \"Level N.json\" (N a whole number from 0, no leading zeros): Level "
            ".json, Level 01.json, Level x.json, level 4.json");
    dir.Write(dir.levels() / "Level 1.json");
    for (const char* name : {"Level .json", "Level 01.json", "Level x.json", "level 4.json"})
        fs::remove(dir.levels() / name);
    // README.md and "Level 3.txt" are still in the folder and cause no warning.
    EXPECT_EQ(LevelFolder(dir.levels()).SkippedWarning(), "");
}

TEST(LevelFolder, UnusableFoldersAndFilesAreNamedWithTheirFault) {
    TempDir dir;
    dir.Write(dir.path / "plain file");
    fs::create_directories(dir.path / "empty");
    // With a file present, the fault has to come from finding no level name, not from the folder
    // being empty.
    dir.Write(dir.path / "empty" / "notes.txt");
    struct Case {
        fs::path folder;
        std::string fault;
    };
    for (const Case& c :
         {Case{dir.path / "missing", "does not exist"}, Case{dir.path / "plain file", "is not a folder"},
          Case{dir.path / "empty", "holds no \"Level N.json\" file"}}) {
        const LevelFolder folder(c.folder);
        EXPECT_EQ(folder.fault(), "levels folder " + c.folder.string() + ": " + c.fault);
    }

    // A folder, a pipe, a link out of the folder and a broken link where a level file should be.
    fs::create_directories(dir.levels() / "Level 0.json");
    // Opening a pipe to read normally waits for a writer, and none ever comes here, so a Read that
    // opened it before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo((dir.levels() / "Level 1.json").c_str(), 0600), 0);
    dir.Write(dir.path / "outside.json");
    // The target is an ordinary readable file, so its place outside the folder is the one reason
    // to refuse it.
    fs::create_symlink(dir.path / "outside.json", dir.levels() / "Level 2.json");
    fs::create_symlink(dir.levels() / "gone.json", dir.levels() / "Level 3.json");
    dir.Write(dir.levels() / "real.json", "{\"levelObjects\": []}");
    fs::create_symlink(dir.levels() / "real.json", dir.levels() / "Level 4.json");
    // A sparse file of 4 GB was once read whole before it was found to be no level.
    dir.Write(dir.levels() / "Level 5.json", "");
    // 4ull << 30 is 4294967296, the size the message below must give; a plain int could not hold
    // it.
    fs::resize_file(dir.levels() / "Level 5.json", 4ull << 30);
    const LevelFolder folder(dir.levels());
    ASSERT_EQ(folder.fault(), "");
    struct FileCase {
        int number;
        std::string fault;
    };
    for (const FileCase& c : {FileCase{0, "is a folder, not a level file"},
                              FileCase{1, "is not a regular file (a pipe, a device or a broken link)"},
                              FileCase{2, "a link leading out of the levels folder"},
                              FileCase{3, "is not a regular file (a pipe, a device or a broken link)"},
                              FileCase{5, "is 4294967296 bytes, more than the 134217728 a level file may be"},
                              FileCase{7, "no such level file"}}) {
        // A fresh string for each case, so a message left by the one before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(folder.Read(c.number, error)) << c.number;
        EXPECT_EQ(error, folder.PathOf(c.number).string() + ": " + c.fault);
    }
    std::string error;
    EXPECT_EQ(folder.Read(4, error), "{\"levelObjects\": []}") << error;  // a link inside the folder is fine
}

}  // namespace
