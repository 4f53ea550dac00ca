/*
 * Turns the command line into an Options value, or into an exit code with a message when the
 * program should stop at once. Single values are checked while the line is parsed, by small
 * validators that return an empty string for a good value and the complaint otherwise; rules
 * between options are checked after parsing, once it is known which were given. Both kinds of
 * failure leave through the same handlers. The remaining functions work on parsed Options, apart
 * from the display check, which reads only the environment. They return text or plain values and
 * print nothing, so showing a message is up to the caller.
 */
#include "app/options.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "level/level_folder.h"
#include "platform/core/number_text.h"

namespace app {
namespace {

// Whole numbers in [minimum, maximum]; the message says which of the two rules failed, with the
// bounds as a reader would write them.
CLI::Validator Integer(long long minimum, long long maximum = std::numeric_limits<int>::max()) {
    // A maximum left at its default is dropped from the wording: Integer(64, 8192) reads "from 64
    // to 8192", Integer(1) reads "1 or more". The same text serves the error message and the
    // option's description in the help.
    const std::string range = maximum == std::numeric_limits<int>::max()
                                  ? fmt::format("{} or more", minimum)
                                  : fmt::format("from {} to {}", minimum, maximum);
    // The lambda copies the bounds and the text, since the validator is kept by the option and
    // runs long after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // Wider than the int fields that receive the value, so 2147483648 still parses here
            // and is then refused by the comparison with maximum.
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec == std::errc::result_out_of_range)
                return fmt::format("{} is out of range: must be {}", text, range);
            // The whole text must be used up: "12px" stops at the p and is refused, as is an empty
            // text, which from_chars reports as invalid.
            if (ec != std::errc() || ptr != end) return fmt::format("{} is not an integer", text);
            if (value < minimum || value > maximum)
                return fmt::format("{} is out of range: must be {}", text, range);
            return {};
        },
        range);
}

// Finite numbers above `above` (or from `from`, when given) up to `to`; NaN and infinities are
// never seconds.
CLI::Validator Seconds(double above, std::optional<double> from = std::nullopt,
                       double to = std::numeric_limits<double>::infinity()) {
    // When `from` is set, `above` plays no part in either the wording or the check.
    const std::string range =
        from ? fmt::format("from {:g} to {:g}", *from, to) : fmt::format("more than {:g}", above);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = platform::FloatFromChars(text.data(), end, value);
            if (ec != std::errc() || ptr != end || !std::isfinite(value))
                return fmt::format("{} is not a finite number", text);
            // The lower end is inclusive with `from` and exclusive with `above`: --dt accepts
            // exactly 0.0001, while --max-seconds refuses 0. With `to` left at infinity the upper
            // comparison holds for every finite value.
            const bool inRange = from ? value >= *from && value <= to : value > above && value <= to;
            if (!inRange) return fmt::format("{} is out of range: must be {}", text, range);
            return {};
        },
        range);
}

// A seed is any 64-bit unsigned whole number; a minus sign or a longer number is refused rather
// than wrapped into another seed.
CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            unsigned long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // from_chars does not take a minus sign for an unsigned type and would call -1
            // invalid, so the sign is tested before the general check below to get the range
            // message instead.
            if (ec == std::errc::result_out_of_range || (!text.empty() && text[0] == '-'))
                return fmt::format("{} is out of range: must be from 0 to {}", text,
                                   std::numeric_limits<unsigned long long>::max());
            if (ec != std::errc() || ptr != end) return fmt::format("{} is not an integer", text);
            return {};
        },
        "0 to 2^64-1");
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) between two words.
size_t EditDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits that turn the first i letters of a into the first j letters
    // of b; the extra row and column stand for the empty word.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    // Reaching the empty word takes one deletion per letter, and starting from it one insertion
    // per letter.
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            // The three ways to get here are a deletion, an insertion, and a substitution that
            // costs nothing when the letters agree.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // The last two letters are the same pair in opposite order, so one swap covers both:
            // "levle" is 1 edit from "level", where substitutions alone would need 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// What was left over, in the order it was written: the first unknown option with the nearest
// known one, or the first stray argument.
std::string Leftover(const CLI::App& cli) {
    const std::vector<std::string> rest = cli.remaining();
    // Also keeps front() below from being called on an empty list.
    if (rest.empty()) return "arguments were not expected";
    const std::string& first = rest.front();
    if (first.size() < 2 || first[0] != '-') return fmt::format("unexpected argument '{}'", first);
    // Cuts off a value written with the option, so "--sed=5" is compared as "--sed"; without an
    // equals sign, find gives npos and the whole word is kept.
    const std::string name = first.substr(0, first.find('='));
    std::string nearest;
    size_t best = 3;  // further than two edits is no suggestion
    std::vector<std::string> longer;  // the options that begin with what was written
    for (const CLI::Option* option : cli.get_options())
        for (const std::string& known : option->get_lnames()) {
            // get_lnames gives long names without their dashes, so they are put back to match what
            // was typed.
            const size_t distance = EditDistance(name, "--" + known);
            // Strictly less, so among equally near names the first one met stays.
            if (distance < best) best = distance, nearest = "--" + known;
            // At least two characters must follow the dashes, as a single letter says too little.
            // When several names fit, as --screenshot and --screenshot-every do for "--screen",
            // the start settles nothing and the edit distance decides.
            if (name.size() > 3 && ("--" + known).starts_with(name)) longer.push_back("--" + known);
        }
    // The start of one option's name is that option (--data is --data-dir, not --dt).
    if (longer.size() == 1) nearest = longer.front();
    if (nearest.empty()) return fmt::format("unknown option {}", name);
    return fmt::format("unknown option {} (did you mean {}?)", name, nearest);
}

}  // namespace

// Three runs get 900 seconds, a single one 120. The product is taken in double, so a large run
// count cannot overflow an int.
double DefaultMaxSeconds(const Options& options) {
    return options.runs > 1 ? 300.0 * options.runs : 120.0;
}

std::string LevelChoiceError(const Options& options) {
    if (!options.level) return {};
    // --levels replaces the packaged folder altogether. LevelFolderWarning makes the same choice,
    // and the two must stay alike to speak of the same folder.
    const std::filesystem::path dir = options.levelsDir ? std::filesystem::path(*options.levelsDir)
                                                        : std::filesystem::path(options.assetsDir) / "Levels";
    // back() is taken as the highest number, which relies on numbers() being in ascending order;
    // the test for an empty list has to come before it.
    const Corvane::Tools::LevelEditor::LevelFolder folder(dir);
    // Past the last level is a mistake; a gap in the numbers plays on through the levels there are.
    if (!folder.fault().empty() || folder.numbers().empty() || *options.level <= folder.numbers().back())
        return {};
    // The numbers there are, runs of them written as ranges: "0 to 29", "0, 2, 5 to 9".
    std::string numbers;
    const std::vector<int>& n = folder.numbers();
    // Each pass takes one unbroken run from i to j and then jumps past it, so the loop header has
    // no increment. For 0, 2, 5, 6, 7 the passes add "0", "2" and "5 to 7".
    for (size_t i = 0; i < n.size();) {
        size_t j = i;
        while (j + 1 < n.size() && n[j + 1] == n[j] + 1)
            ++j;
        if (!numbers.empty()) numbers += ", ";
        numbers += j == i ? std::to_string(n[i]) : fmt::format("{} to {}", n[i], n[j]);
        i = j + 1;
    }
    return fmt::format(
        "runshot: --level {}: there is no 'Level {}.json' in {}; its levels are {} (the HUD shows "
        "each as its number + 1)",
        *options.level, *options.level, dir.string(), numbers);
}

std::string LevelFolderWarning(const Options& options) {
    const std::filesystem::path dir = options.levelsDir ? std::filesystem::path(*options.levelsDir)
                                                        : std::filesystem::path(options.assetsDir) / "Levels";
    // An empty warning is passed on without the prefix, so the caller can still test for empty.
    const std::string warning = Corvane::Tools::LevelEditor::LevelFolder(dir).SkippedWarning();
    return warning.empty() ? warning : "runshot: warning: " + warning;
}

bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return false;  // a driver asked for on purpose (offscreen, ...)
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set, and either display alone is enough. Each
    // pointer is tested before it is read, since getenv returns null for a missing variable.
    return !(x && *x) && !(wayland && *wayland);
}

// Each option is bound to a field of o, so a field whose option is absent keeps the default it had
// before parsing. That is why the assets folder is filled in first. result.options is set only at
// the very end, so every early return leaves it empty and the caller can tell a refusal from a
// run.
ParseResult ParseOptions(int argc, const char* const* argv, const std::string& defaultAssets) {
    Options o;
    o.assetsDir = defaultAssets;
    CLI::App cli{"Runshot: a runner-shooter. Drag to steer; your guns fire on their own."};
    cli.set_version_flag("--version", std::string("runshot ") + RUNSHOT_VERSION);
    cli.add_flag("--headless", o.headless, "No window and no audio device; fixed frame steps");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for settings and analytics (default $XDG_DATA_HOME/runshot/save)");
    auto* assets = cli.add_option("--assets", o.assetsDir, "Assets folder (levels and data files)");
    cli.add_option("--levels", o.levelsDir,
                   "Read 'Level N.json' from this folder instead of the packaged one");
    cli.add_option(
           "--level", o.level,
           "Play the file 'Level N.json' instead of the stored level (files count from 0; the HUD shows "
           "N + 1, so --level 0 is \"Level 1\")")
        ->check(Integer(0));
    cli.add_option("--remote-config", o.remoteConfig, "Remote-config JSON file to use");
    cli.add_option("--seed", o.seed, "Seed of the random numbers")->check(Seed());
    cli.add_option("--dt", o.dt, "Seconds of game time per headless frame")->check(Seconds(0.0, 0.0001, 1.0));
    cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the level");
    // Only the path is stored here, after a check that the file exists; o.steer stays empty.
    cli.add_option("--steer", o.steerFile,
                   "Steering script: lines 'SECONDS X', 'SECONDS tap NAME', '@Z X', '@Z tap NAME'")
        ->check(CLI::ExistingFile);
    cli.add_option("--until", o.until, "End at the player's stop, after the tally, or at the reload")
        ->check(CLI::IsMember({"stop", "tally", "reload"}));
    cli.add_option("--max-seconds", o.maxSeconds, "End after this many seconds of game time")
        ->check(Seconds(0.0));
    cli.add_option("--runs", o.runs, "With --autoplay: play this many levels in a row")->check(Integer(1));
    cli.add_option("--report", o.report,
                   "Write a JSON report at exit to this file ('-' for standard output)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file");
    // The pointer is kept to ask later whether the option was given. It belongs to cli and is good
    // only as long as cli lives.
    auto* every = cli.add_option("--screenshot-every", o.screenshotEvery,
                                 "With --screenshot: also write FILE's stem with the frame number every S "
                                 "seconds of game time")
                      ->check(Seconds(0.0));
    cli.add_option("--map", o.map, "Render the whole level from above into this PNG, without playing it");
    cli.add_flag("--fresh", o.fresh,
                 "Use a throwaway data folder: nothing stored, no tutorial. Its store is a new player's, so "
                 "every level plays by the first level's rules (a stair machine's basic lane fills by "
                 "itself; no upgrade shop, no high-score marker) unless --as-level says otherwise");
    auto* asLevel =
        cli.add_option("--as-level", o.asLevel,
                       "With --fresh: play with a store as after N finished levels (its stored level "
                       "number is N; the first level's rules hold only at 0)")
            ->check(Integer(0));
    auto* tutorial = cli.add_flag("--tutorial", o.tutorial, "With --fresh: play the tutorial");
    cli.add_flag("--stats", o.stats, "Measure each frame's cost; the report gains 'stats'");
    cli.add_option(
           "--editor-script", o.editorScript,
           "Run the level editor commands of FILE without a window, one a line (open N, new, place "
           "TEMPLATE Z X, move I Z X, set I MEMBER VALUE, scale I S, delete I, undo, redo, check, save "
           "[N]); levels are opened from --levels DIR (else the packaged ones) and saved only into "
           "--levels DIR. Exits 1 at the first command that fails, naming its line")
        ->check(CLI::ExistingFile);
    auto* editor = cli.add_flag(
        "--editor", o.editor,
        "Open the level editor in the desktop window: level N (--level N; a new one when there is no "
        "such file), saved with Ctrl+S into --levels DIR as 'Level N.json'");
    cli.add_flag("--verbose", o.verbose, "Print developer messages too (always written to runshot.log)");
    auto* width = cli.add_option("--width", o.width, "Window width in pixels")->check(Integer(64, 8192));
    auto* height = cli.add_option("--height", o.height, "Window height in pixels")->check(Integer(64, 8192));

    ParseResult result;
    // The order of the handlers matters: help, version and leftover arguments are all kinds of
    // ParseError, so the general handler has to come last or it would turn --help into an error
    // with exit code 2.
    try {
        cli.parse(argc, argv);
        // An option tests as true when it appeared on the command line. The ValidationError thrown
        // here is a ParseError too, so it ends in the last handler like a bad value found during
        // parsing.
        if (*every && !o.screenshot)
            throw CLI::ValidationError("--screenshot-every", "needs --screenshot FILE");
        // The pictures are drawn offscreen between frames, which a window's own GL context
        // does not allow.
        if (*every && !o.headless) throw CLI::ValidationError("--screenshot-every", "goes with --headless");
        if (*tutorial && !o.fresh) throw CLI::ValidationError("--tutorial", "goes with --fresh");
        if (o.fresh && o.dataDir) throw CLI::ValidationError("--fresh", "and --data-dir exclude each other");
        // Only a throwaway store is written to: a player's own progress is never changed.
        if (*asLevel && !o.fresh) throw CLI::ValidationError("--as-level", "goes with --fresh");
        if (*editor && o.headless) throw CLI::ValidationError("--editor", "needs a window, not --headless");
        if (*editor && o.editorScript)
            throw CLI::ValidationError("--editor", "and --editor-script exclude each other");
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.message = cli.version();
        return result;
    } catch (const CLI::ExtrasError&) {
        result.exitCode = 2;
        result.message = fmt::format("runshot: {}\nRun with --help for the options.", Leftover(cli));
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = fmt::format("runshot: {}\nRun with --help for the options.", e.what());
        return result;
    }
    // Counts are used because a size equal to the default, such as --width 540, could not be told
    // from no size at all. One of the two is enough; the other keeps its default.
    o.sizeGiven = width->count() > 0 || height->count() > 0;
    o.assetsGiven = assets->count() > 0;
    // o is moved from here, so anything that sets its fields belongs above this line.
    result.options = std::move(o);
    return result;
}

}  // namespace app
