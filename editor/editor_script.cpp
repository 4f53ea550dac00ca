/*
 * Runs editing commands written as text, and holds the opening and saving of level files. Run()
 * cuts the text into lines; Execute() splits a line into words, checks their number and form, and
 * then calls the session or Open() and Save(). number_ links those two: a successful open or save
 * sets it, `new` clears it, and a `save` without a number relies on it. Commands report failure
 * through EditResult, and Run() turns the first one into a message and an exit code.
 */
#include "editor/editor_script.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <ostream>
#include <system_error>
#include <vector>

#include "level/level_folder.h"
#include "platform/core/number_text.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using Corvane::Tools::LevelEditor::LevelFolder;

// Shown when a command is unknown, so it has to follow the commands that Execute() accepts.
constexpr const char* kUsage =
    "open N, new, place TEMPLATE Z X, move I Z X, set I MEMBER VALUE, scale I S, delete I, undo, redo, "
    "check, "
    "save [N]";

// The words of a line; the last one takes the rest of the line when `restFrom` words precede it.
std::vector<std::string> Words(std::string_view line, size_t restFrom = 0) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // isspace() is undefined for negative values, which a plain char can hold for bytes
        // outside ASCII, hence the cast.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size()) break;
        // With restFrom 3, "set 2 HP  [1, 2] " gives "set", "2", "HP" and "[1, 2]": inner spaces
        // stay, outer ones go. A restFrom of 0 turns this off.
        if (restFrom && words.size() == restFrom) {
            size_t end = line.size();
            while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1])))
                --end;
            words.emplace_back(line.substr(i, end - i));
            break;
        }
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<size_t> Index(const std::string& word) {
    size_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be the number: "3x", "-1" and an empty word are refused, as is a value
    // too large for size_t.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<float> Coordinate(const std::string& word) {
    float value = 0;
    const auto [end, ec] = platform::FloatFromChars(word.data(), word.data() + word.size(), value);
    // Infinity and NaN are refused here, before they can reach the level as a place or scale.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

EditorScript::EditorScript(LevelEditSession& session, fs::path packagedLevels, std::optional<fs::path> levels)
    : session_(session), packaged_(std::move(packagedLevels)), levels_(std::move(levels)) {}

std::string EditorScript::LevelName() const {
    return number_ ? fmt::format("Level {}.json", *number_) : std::string("new level");
}

int EditorScript::Run(std::string_view text, const std::string& fileName, std::ostream& out,
                      std::ostream& err) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further newline, find() gives npos and the end of the text is taken instead. A
        // text that ends in a newline yields one last empty line, which Execute() skips.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Commands before the failing one are not rolled back, and files they saved stay written.
        if (const EditResult r = Execute(line, out); !r.ok()) {
            err << fmt::format("{}:{}: {}\n", fileName, lineNumber, r.error) << std::flush;
            return kCommandFailed;
        }
        if (end == text.size()) break;
    }
    return kDone;
}

EditResult EditorScript::Execute(std::string_view line, std::ostream& out) {
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0].starts_with("#")) return {};
    const std::string& command = w[0];
    auto wrong = [&](const char* shape) {
        return EditResult{fmt::format("{}: expected \"{}\"", command, shape)};
    };
    auto index = [&](const std::string& word) -> std::optional<size_t> { return Index(word); };

    if (command == "open") {
        if (w.size() != 2 || !Index(w[1])) return wrong("open N");
        return Open(static_cast<int>(*Index(w[1])));
    }
    if (command == "new") {
        if (w.size() != 1) return wrong("new");
        session_.New();
        number_.reset();
        return {};
    }
    if (command == "place") {
        if (w.size() != 4 || !Coordinate(w[2]) || !Coordinate(w[3])) return wrong("place TEMPLATE Z X");
        // Coordinates are passed on as typed; the half-metre grid belongs to EditorActions and is
        // not applied here.
        return session_.Place(w[1], *Coordinate(w[2]), *Coordinate(w[3]));
    }
    if (command == "move") {
        if (w.size() != 4 || !index(w[1]) || !Coordinate(w[2]) || !Coordinate(w[3]))
            return wrong("move I Z X");
        return session_.Move(*index(w[1]), *Coordinate(w[2]), *Coordinate(w[3]));
    }
    if (command == "set") {
        // Split again so that a JSON value with spaces in it arrives as one word.
        w = Words(line, 3);
        if (w.size() != 4 || !index(w[1])) return wrong("set I MEMBER VALUE");
        return session_.Set(*index(w[1]), w[2], w[3]);
    }
    if (command == "scale") {
        if (w.size() != 3 || !index(w[1]) || !Coordinate(w[2])) return wrong("scale I S");
        return session_.Scale(*index(w[1]), *Coordinate(w[2]));
    }
    if (command == "delete") {
        if (w.size() != 2 || !index(w[1])) return wrong("delete I");
        return session_.Delete(*index(w[1]));
    }
    if (command == "undo" || command == "redo") {
        if (w.size() != 1) return wrong(command == "undo" ? "undo" : "redo");
        return command == "undo" ? session_.Undo() : session_.Redo();
    }
    if (command == "check") {
        if (w.size() != 1) return wrong("check");
        int errors = 0, warnings = 0;
        for (const auto& d : session_.Check()) {
            out << d.ToString(LevelName()) << "\n";
            (d.isError() ? errors : warnings) += 1;
        }
        out << fmt::format("{}: {} error{}, {} warning{}\n", LevelName(), errors, errors == 1 ? "" : "s",
                           warnings, warnings == 1 ? "" : "s")
            << std::flush;
        // Errors fail the command after all findings are printed, so a `check` placed before
        // `save` keeps a level with errors from being written. Warnings let the script go on.
        if (errors > 0)
            return {fmt::format("check: the level has {} error{}", errors, errors == 1 ? "" : "s")};
        return {};
    }
    if (command == "save") {
        if (w.size() > 2 || (w.size() == 2 && !Index(w[1]))) return wrong("save [N]");
        // The number may still be missing here, after `new` for instance; Save() answers that with
        // its own message.
        return Save(w.size() == 2 ? std::optional<int>(static_cast<int>(*Index(w[1]))) : number_, out);
    }
    return {fmt::format("unknown command \"{}\"; the commands are {}", command, kUsage)};
}

EditResult EditorScript::Open(int number) {
    const LevelFolder folder(levels_ ? *levels_ : packaged_);
    if (!folder.fault().empty()) return {folder.fault()};
    if (!folder.Has(number))
        return {fmt::format("open: there is no 'Level {}.json' in {}", number,
                            (levels_ ? *levels_ : packaged_).string())};
    std::string error;
    const std::optional<std::string> text = folder.Read(number, error);
    if (!text) return {error};
    // The text is read in full before the session is touched, and number_ changes only after the
    // session has accepted it, so a failed open does not redirect a later `save`.
    if (EditResult r = session_.Open(*text); !r.ok())
        return {fmt::format("Level {}.json: {}", number, r.error)};
    number_ = number;
    return {};
}

EditResult EditorScript::Save(std::optional<int> number, std::ostream& out) {
    if (!levels_)
        return {
            "save: name the folder to save into with --levels DIR (the packaged levels are not written "
            "by scripts)"};
    if (!number) return {"save: a new level needs its number: save N"};
    std::error_code ec;
    fs::create_directories(*levels_, ec);
    // The error of create_directories is not looked at, because this test covers its outcome,
    // including a plain file that stands in the folder's place.
    if (!fs::is_directory(*levels_, ec)) return {fmt::format("save: {} is no folder", levels_->string())};
    const fs::path path = LevelFolder(*levels_).PathOf(*number);
    // Written beside it and renamed over it: a save cut short leaves the old file whole.
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << session_.Text();
        // Closing flushes what is still buffered, so a full disk shows in the stream's state
        // before the rename.
        file.close();
        if (!file) {
            fs::remove(partial, ec);
            return {fmt::format("save: {} could not be written", partial.string())};
        }
    }
    // Both names are in the same folder, so the rename does not have to cross file systems.
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        return {fmt::format("save: {} could not be written: {}", path.string(), ec.message())};
    }
    // From here on a bare `save` goes to this number: after "save 7", "save" writes level 7 again.
    number_ = number;
    out << fmt::format("saved {} ({} objects)\n", path.string(), session_.size()) << std::flush;
    return {};
}

}  // namespace editor
