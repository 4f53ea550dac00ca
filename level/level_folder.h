#pragma once
// A folder of level files: the files named exactly "Level N.json" (N = 0, 1, 2, ...), and
// nothing else in it. Opening says what is wrong with the folder as a whole (missing, not a
// folder, no level file); reading a level says what is wrong with that file (a folder, a pipe
// or a device in its place, a link leading out of the folder, unreadable).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/text_file.h"

namespace Corvane::Tools::LevelEditor {

class LevelFolder {
  public:
    // Packaged levels are some 30 KB, and a generated level of 100,000 objects written pretty some
    // 66 MB: a file larger than this is no level, and is refused before it is read.
    static constexpr platform::TextFileLimit kFileLimit{128u << 20, "level file"};

    explicit LevelFolder(std::filesystem::path dir);

    // Empty when the folder can be played; else one line naming the path and the fault.
    const std::string& fault() const { return fault_; }
    // The level numbers present, ascending.
    const std::vector<int>& numbers() const { return numbers_; }
    // The folder's other JSON files ("level0.json", "Level 01.json"), which are never read; sorted.
    const std::vector<std::string>& skipped() const { return skipped_; }
    // One line naming the skipped files; empty when there are none.
    std::string SkippedWarning() const;
    bool Has(int number) const;

    // "Level N.json", or nullopt with `error` naming the file and the fault.
    std::optional<std::string> Read(int number, std::string& error) const;
    std::filesystem::path PathOf(int number) const;

    // N of a file name "Level N.json"; nullopt for any other name.
    static std::optional<int> NumberOf(const std::string& fileName);

  private:
    std::filesystem::path dir_;
    std::string fault_;
    std::vector<int> numbers_;
    std::vector<std::string> skipped_;
};

}  // namespace Corvane::Tools::LevelEditor
