#pragma once
// A script of editor commands, one a line, run against a level edit session without a window:
//
//   open N | new | place TEMPLATE Z X | move I Z X | set I MEMBER VALUE | scale I S | delete I |
//   undo | redo | check | save [N]
//
// Blank lines and lines starting with # are skipped. The script stops at the first command that
// fails, naming its line. Levels are opened from the levels folder when one is given, else from
// the packaged one; they are saved only into a levels folder given on purpose, so that a script
// never overwrites the packaged levels.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "editor/level_edit_session.h"

namespace editor {

class EditorScript {
  public:
    static constexpr int kDone = 0;
    static constexpr int kCommandFailed = 1;

    EditorScript(LevelEditSession& session, std::filesystem::path packagedLevels,
                 std::optional<std::filesystem::path> levels);

    // Runs `text` (read from `fileName`, which messages name): kDone, or kCommandFailed once a
    // command failed, with "FILE:LINE: ..." on `err`. `check` prints the checker's lines on `out`.
    int Run(std::string_view text, const std::string& fileName, std::ostream& out, std::ostream& err);

    // One line, as Run runs it.
    EditResult Execute(std::string_view line, std::ostream& out);

    // `open N` and `save [N]`: from and into the folders the script was given.
    EditResult Open(int number);
    EditResult Save(std::optional<int> number, std::ostream& out);
    std::optional<int> number() const { return number_; }

  private:
    std::string LevelName() const;

    LevelEditSession& session_;
    std::filesystem::path packaged_;
    std::optional<std::filesystem::path> levels_;
    std::optional<int> number_;  // the level's number once opened or saved
};

}  // namespace editor
