#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/steer_script.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::string assetsDir;
    bool assetsGiven = false;  // --assets was on the command line
    std::optional<std::string> levelsDir;
    std::optional<int> level;
    std::optional<std::string> remoteConfig;
    unsigned long long seed = 1;
    float dt = 1.0f / 60.0f;
    bool autoplay = false;
    std::optional<std::string> steerFile;
    std::vector<SteerLine> steer;
    std::optional<std::string> until;  // "stop", "tally" or "reload"
    std::optional<double> maxSeconds;
    int runs = 1;
    std::optional<std::string> report;  // a file, or "-" for stdout
    std::optional<std::string> screenshot;
    std::optional<double> screenshotEvery;  // seconds of game time between numbered screenshots
    std::optional<std::string> map;         // a PNG of the whole level from above, nothing played
    bool fresh = false;                     // a throwaway data folder
    bool tutorial = false;                  // with --fresh: play the tutorial too
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --width or --height was on the command line
    bool stats = false;      // measure every frame; the report gains `stats`
    bool verbose = false;    // developer messages on stderr too
    // With --fresh: the store is that of a player who finished this many levels.
    std::optional<int> asLevel;
    // A script of level editor commands, run without a window instead of playing.
    std::optional<std::string> editorScript;
    // The level editor in the desktop window (--levels DIR, to save; --level N, the level).
    bool editor = false;
};

struct ParseResult {
    std::optional<Options> options;  // set when the program should run
    int exitCode = 0;                // otherwise: 0 after --help, 2 for a bad command line
    std::string message;             // help text or the error
};

// True when a window could not be shown: no X or Wayland display and no SDL video driver chosen.
bool NoDisplay();

// `defaultAssets` is the packaged assets folder, used when --assets is absent.
ParseResult ParseOptions(int argc, const char* const* argv, const std::string& defaultAssets);

// A headless run's game-time limit when --max-seconds is not given: 120 s, or 300 s a level with
// --runs, so that a long series is not cut short after a few levels.
double DefaultMaxSeconds(const Options& options);

// Empty unless --level is past the last level of the levels folder (a folder that cannot be used
// is the game's to report); else the line saying which numbers there are.
std::string LevelChoiceError(const Options& options);

// One line naming the JSON files of the levels folder that are not read (not named "Level
// N.json"); empty when there are none.
std::string LevelFolderWarning(const Options& options);

}  // namespace app
