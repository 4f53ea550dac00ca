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

#include "platform/core/number_text.h"

namespace app {
namespace {

// Whole numbers in [minimum, maximum]; the message says which of the two rules failed, with the
// bounds as a reader would write them.
CLI::Validator Integer(long long minimum, long long maximum = std::numeric_limits<int>::max()) {
    const std::string range = maximum == std::numeric_limits<int>::max()
                                  ? fmt::format("{} or more", minimum)
                                  : fmt::format("from {} to {}", minimum, maximum);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec == std::errc::result_out_of_range)
                return fmt::format("{} is out of range: must be {}", text, range);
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
    const std::string range =
        from ? fmt::format("from {:g} to {:g}", *from, to) : fmt::format("more than {:g}", above);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = platform::FloatFromChars(text.data(), end, value);
            if (ec != std::errc() || ptr != end || !std::isfinite(value))
                return fmt::format("{} is not a finite number", text);
            const bool inRange = from ? value >= *from && value <= to : value > above && value <= to;
            if (!inRange) return fmt::format("{} is out of range: must be {}", text, range);
            return {};
        },
        range);
}

}  // namespace

bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return false;  // a driver asked for on purpose (offscreen, ...)
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(wayland && *wayland);
}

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
    cli.add_option("--level", o.level, "Play this level number instead of the stored one")->check(Integer(0));
    cli.add_option("--remote-config", o.remoteConfig, "Remote-config JSON file to use");
    cli.add_option("--seed", o.seed, "Seed of the random numbers");
    cli.add_option("--dt", o.dt, "Seconds of game time per headless frame")->check(Seconds(0.0, 0.0001, 1.0));
    cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the level");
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
    auto* every = cli.add_option("--screenshot-every", o.screenshotEvery,
                                 "With --screenshot: also write FILE's stem with the frame number every S "
                                 "seconds of game time")
                      ->check(Seconds(0.0));
    cli.add_option("--map", o.map, "Render the whole level from above into this PNG, without playing it");
    cli.add_flag("--fresh", o.fresh, "Use a throwaway data folder: nothing stored, no tutorial");
    auto* tutorial = cli.add_flag("--tutorial", o.tutorial, "With --fresh: play the tutorial");
    cli.add_flag("--stats", o.stats, "Measure each frame's cost; the report gains 'stats'");
    auto* width = cli.add_option("--width", o.width, "Window width in pixels")->check(Integer(64, 8192));
    auto* height = cli.add_option("--height", o.height, "Window height in pixels")->check(Integer(64, 8192));

    ParseResult result;
    try {
        cli.parse(argc, argv);
        if (*every && !o.screenshot)
            throw CLI::ValidationError("--screenshot-every", "needs --screenshot FILE");
        if (*tutorial && !o.fresh) throw CLI::ValidationError("--tutorial", "goes with --fresh");
        if (o.fresh && o.dataDir) throw CLI::ValidationError("--fresh", "and --data-dir exclude each other");
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.message = cli.version();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = fmt::format("runshot: {}\nRun with --help for the options.", e.what());
        return result;
    }
    o.sizeGiven = width->count() > 0 || height->count() > 0;
    o.assetsGiven = assets->count() > 0;
    result.options = std::move(o);
    return result;
}

}  // namespace app
