// Checks level files the way a designer wants them checked, and prints the level templates'
// reference. See --help.
#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/backends.h"
#include "content/game_content.h"
#include "content/game_records.h"
#include "editor/game_template_reference.h"
#include "level/level_checker.h"
#include "level/level_data.h"
#include "level/level_file_reference.h"
#include "level/level_folder.h"
#include "level/level_template_catalog.h"
#include "level/template_reference.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/io/data_folder.h"
#include "platform/io/text_file.h"

#ifndef RUNSHOT_ASSETS_DIR
// Used when the build does not define the folder; being relative, it is then looked up from the
// working directory.
#define RUNSHOT_ASSETS_DIR "assets"
#endif

namespace {

namespace fs = std::filesystem;
using namespace Corvane::Tools::LevelEditor;

constexpr const char* kHelp = R"(usage: runshot_levelcheck [--strict] [FOLDER|FILE ...]
       runshot_levelcheck --templates [--json]
       runshot_levelcheck --level-files

Checks every "Level N.json" in the folders given (default: the packaged levels) and every file
named, and prints each error and warning with the object's index, template and member:
bad JSON, unknown templates, members and parameters (with the nearest valid name, or the list of
valid ones), wrong types, enum values (by number; a name is answered with its number) and ranges,
a missing or second Finish, a missing RootTransfrom, and the rules between objects: a stair gate
needs its StairSequence (same machineID) further along, nothing stands past the Finish, under the
track or at scale 0, a path needs two splinePoints, objects may not stand in each other (an
error) or sweep through each other as they move (a warning), and a power gate's value member must
be the one its Type reads. Objects off the track or behind the start are warned about.
Exits 1 if any file has an error (with --strict, also a warning), 2 on a bad command line.
Files count from 0 and the game's HUD from 1: "Level 0.json" is the player's Level 1.

  --templates   print the reference of every level template (Markdown; --json for JSON)
  --level-files print the page on the level file itself: its shape with an example, every
                member, units and axes, the runner's pace, the stairs a gate gives (Markdown)
  --strict      warnings fail too
  --help        this text
)";

// Counts carried through the whole run. Folder trouble is kept apart from the files, so it changes
// the exit code without changing the "usable" line: two good files beside a faulty folder print "2
// of 2" and still exit 1.
struct Totals {
    int files = 0;
    int failed = 0;  // files with an error (or a warning, with --strict)
    int badFolders = 0;
};

// Checks the text of one level, prints its findings and a summary line, and adds the file to the
// totals. The caller has read the text already and counts unreadable files itself, so a file is
// counted once either way.
void CheckText(const LevelChecker& checker, const platform::TemplateLibrary& templates,
               const std::string& text, const std::string& file, bool strict, Totals& totals) {
    ++totals.files;
    std::vector<LevelDiagnostic> found = checker.Check(text);
    int errors = 0, warnings = 0;
    for (const LevelDiagnostic& d : found)
        (d.isError() ? errors : warnings) += 1;
    // The game's own loader is the last word on whether the level builds.
    LevelData data;
    // The parse runs even when the checker found errors, because the "ok" line takes its object
    // count from data. Its message is printed just when the checker found no error, so that one
    // mistake is not reported twice, and it is then counted like any other error.
    if (auto r = LevelData::Parse(text, file, data, &templates); !r && errors == 0) {
        fmt::print("{}: error: {}\n", file, r.error());
        ++errors;
    }
    for (const LevelDiagnostic& d : found)
        fmt::print("{}\n", d.ToString(file));
    // The player meets "Level N.json" as Level N + 1.
    const std::optional<int> number = LevelFolder::NumberOf(file);
    // Left empty for a file whose name carries no level number. Only the "ok" line shows it.
    const std::string shown = number ? fmt::format(" (the HUD's Level {})", *number + 1) : "";
    if (errors == 0 && warnings == 0)
        fmt::print("{}: ok, {} objects{}\n", file, data.levelObjects.size(), shown);
    else
        fmt::print("{}: {} error{}, {} warning{}\n", file, errors, errors == 1 ? "" : "s", warnings,
                   warnings == 1 ? "" : "s");
    // A file with no errors and two warnings stays usable by default and fails with --strict.
    if (errors > 0 || (strict && warnings > 0)) ++totals.failed;
}

}  // namespace

// Reads the whole command line before building the engine, so a bad option ends the run early. The
// engine then supplies the templates, and the run either prints a reference page or checks the
// paths. When both reference options are given, --level-files wins.
int main(int argc, char** argv) {
    bool templatesWanted = false, levelFilesWanted = false, json = false, strict = false;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts at once, so options after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kHelp);
            return 0;
        } else if (arg == "--templates") {
            templatesWanted = true;
        } else if (arg == "--level-files") {
            levelFilesWanted = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg.starts_with("-")) {
            fmt::print(stderr, "runshot_levelcheck: unknown option {} (see --help)\n", arg);
            return 2;
        } else {
            paths.emplace_back(arg);
        }
    }
    // Tested after the loop so that --json may stand before or after --templates.
    if (json && !templatesWanted) {
        fmt::print(stderr, "runshot_levelcheck: --json goes with --templates\n");
        return 2;
    }

    platform::EngineConfig config;
    config.assetsDir = platform::AssetsFolder(RUNSHOT_ASSETS_DIR);
    config.backends = app::ProgramBackends(false);
    platform::Engine engine(config);
    // Must come before the reference and the checker are made: both work from the templates
    // registered in the engine. The records returned here are needed again for the --level-files
    // page.
    const content::RegisteredContent registered = content::RegisterGameContent(engine);
    const std::vector<TemplateReference> reference = editor::DescribeGameTemplates(engine, registered);
    if (levelFilesWanted) {
        fmt::print("{}", LevelFileReferenceMarkdown(
                             reference, editor::GameLevelFileFacts(*registered.records, reference)));
        return 0;
    }
    if (templatesWanted) {
        fmt::print("{}", json ? TemplateReferenceJson(reference) : TemplateReferenceMarkdown(reference));
        return 0;
    }

    // Made from the reference and the engine's template library, both declared earlier in main and
    // so still alive whenever the checker is used.
    const LevelChecker checker(reference, &engine.templates());
    if (paths.empty()) paths.emplace_back(platform::AssetsFolder(RUNSHOT_ASSETS_DIR) / "Levels");
    Totals totals;
    for (const fs::path& path : paths) {
        std::error_code ec;
        // The error_code overloads keep a path that cannot be examined from throwing. A path that
        // does not exist is not taken as a file; it goes on to the folder code below.
        if (!fs::is_directory(path, ec) && fs::exists(path, ec)) {
            // A named file, whatever it is: a pipe or a device in its place is refused unopened.
            std::string fault;
            const std::optional<std::string> text =
                platform::ReadTextFile(path, LevelFolder::kFileLimit, fault);
            // An unreadable file counts as a file and as failed, which keeps the last line right:
            // one good file and one unreadable one give "1 of 2".
            if (!text) {
                fmt::print("{}: error: {}\n", path.string(), fault);
                ++totals.files;
                ++totals.failed;
                continue;
            }
            // Passes the bare file name, since the level number is taken from it and the messages
            // start with it.
            CheckText(checker, engine.templates(), *text, path.filename().string(), strict, totals);
            continue;
        }
        const LevelFolder folder(path);
        // A fault is noted without leaving the loop body, so any levels the folder still lists are
        // checked too.
        if (!folder.fault().empty()) {
            fmt::print("{}: error: {}\n", path.string(), folder.fault());
            ++totals.badFolders;
        }
        // Files a designer meant as levels but the game never reads, named once.
        if (const std::string skipped = folder.SkippedWarning(); !skipped.empty()) {
            fmt::print("warning: {}\n", skipped);
            // May add a second count for the same folder; that does no harm, as the exit code just
            // asks whether the number is zero.
            if (strict) ++totals.badFolders;
        }
        for (int number : folder.numbers()) {
            const std::string file = folder.PathOf(number).filename().string();
            std::string error;
            const std::optional<std::string> text = folder.Read(number, error);
            if (!text) {
                fmt::print("{}: error: {}\n", file, error);
                ++totals.files;
                ++totals.failed;
                continue;
            }
            CheckText(checker, engine.templates(), *text, file, strict, totals);
        }
    }
    fmt::print("{} of {} level files usable\n", totals.files - totals.failed, totals.files);
    // Files and folders both have to be free of failures for exit code 0; --strict has already
    // been applied to the two counts.
    return totals.failed == 0 && totals.badFolders == 0 ? 0 : 1;
}
