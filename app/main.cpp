// Runshot: reads the command line, puts the engine together and runs the loop.
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <vector>

#include "app/autoplay.h"
#include "app/backends.h"
#include "app/options.h"
#include "app/run_report.h"
#include "app/window_placement.h"
#include "content/game_content.h"
#include "content/game_records.h"
#include "content/level_map.h"
#include "content/sounds.h"
#include "core/names.h"
#include "level/level_folder.h"
#include "platform/backend/sdl/windowed_loop.h"
#ifndef __EMSCRIPTEN__
#include "editor/editor_script.h"
#include "editor/editor_window.h"
#include "editor/game_template_reference.h"
#include "platform/backend/imgui/tool_overlay.h"
#include "platform/backend/sdl/window.h"
#endif
#include "platform/core/log.h"
#include "platform/debug/console.h"
#include "platform/engine/engine.h"
#include "platform/io/data_folder.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/text_file.h"

#ifndef RUNSHOT_ASSETS_DIR
#define RUNSHOT_ASSETS_DIR "assets"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDataFile = 3;
constexpr int kExitNoDisplay = 4;
constexpr int kGameScene = 1;

// Written as it is formatted: a long series' report is as large as its lists, and a copy of it
// as one text would count twice towards the run's peak memory.
bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    if (target == "-") {
        std::cout << std::setw(4) << report << "\n" << std::flush;
        return true;
    }
    std::ofstream out(target);
    out << std::setw(4) << report << "\n";
    if (!out) {
        platform::Log::Error("report {} could not be written", target);
        return false;
    }
    return true;
}

// A data folder that lives as long as the run (--fresh): nothing a designer plays is stored.
class ThrowawayFolder {
  public:
    ThrowawayFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runshot-fresh-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ThrowawayFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// "shot.png" and frame 120 give "shot_000120.png".
std::string NumberedPath(const std::string& path, int frame) {
    const std::filesystem::path p(path);
    return (p.parent_path() / fmt::format("{}_{:06d}{}", p.stem().string(), frame, p.extension().string()))
        .string();
}

// --editor-script: the editor's commands on levels, no window and nothing played or stored.
int RunEditorScript(const app::Options& options) {
#ifdef __EMSCRIPTEN__
    (void)options;
    std::fprintf(stderr, "runshot: --editor-script is for the desktop program\n");
    return 2;
#else
    const std::string& file = *options.editorScript;
    std::string fault;
    const platform::TextFileLimit limit{Corvane::Tools::LevelEditor::LevelFolder::kFileLimit.maxBytes,
                                        "editor script"};
    const std::optional<std::string> text = platform::ReadTextFile(file, limit, fault);
    if (!text) {
        std::fprintf(stderr, "runshot: --editor-script %s %s\n", file.c_str(), fault.c_str());
        return kExitDataFile;
    }
    platform::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.backends = app::ProgramBackends(false);
    platform::Engine engine(config);
    const content::RegisteredContent registered = content::RegisterGameContent(engine);
    editor::LevelEditSession session(editor::DescribeGameTemplates(engine, registered), &engine.templates());
    std::optional<std::filesystem::path> levels;
    if (options.levelsDir) levels = *options.levelsDir;
    editor::EditorScript script(session, std::filesystem::path(options.assetsDir) / "Levels", levels);
    return script.Run(*text, file, std::cout, std::cerr);
#endif
}

// --editor: the level in the desktop window with the editor's panels over the game's own view of
// it. The game runs on a throwaway store, so editing never touches a player's progress.
int RunEditor(const app::Options& options) {
#ifdef __EMSCRIPTEN__
    (void)options;
    std::fprintf(stderr, "runshot: --editor is for the desktop program\n");
    return 2;
#else
    if (app::NoDisplay()) {
        std::fprintf(stderr,
                     "runshot: --editor: no display (no X or Wayland session); for levels without a "
                     "window use --editor-script FILE\n");
        return kExitNoDisplay;
    }
    namespace fs = std::filesystem;
    using Corvane::Tools::LevelEditor::LevelFolder;
    const ThrowawayFolder data, preview;
    if (data.path().empty() || preview.path().empty()) {
        std::fprintf(stderr, "runshot: --editor: no scratch folder could be made in %s\n",
                     fs::temp_directory_path().c_str());
        return 1;
    }
    const fs::path packaged = fs::path(options.assetsDir) / "Levels";
    std::optional<fs::path> levels;
    if (options.levelsDir) levels = *options.levelsDir;
    // The level asked for, or a new one after the last in the folder saved into.
    const LevelFolder from(levels ? *levels : packaged);
    int number = 0;
    if (options.level)
        number = *options.level;
    else if (levels && !from.numbers().empty())
        number = from.numbers().back() + 1;
    const bool open = options.level && from.fault().empty() && from.Has(number);

    platform::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = fs::path(data.path());
    config.backends = app::ProgramBackends(true);
    platform::Engine engine(config);
    platform::DebugConsole::Get().enabled = false;
    content::GameOptions game;
    game.level = number;
    game.levelsDir = fs::path(preview.path());
    game.tutorialFinished = true;
    // The store of a player who reached this level: it plays by that level's rules.
    Corvane::Core::WriteSetting(engine.settings(), Corvane::Core::SettingKeys::LastLevel, number);
    const content::RegisteredContent registered = content::RegisterGameContent(engine, game);
    if (!registered.records->fault.empty()) {
        std::fprintf(stderr, "runshot: %s\n", registered.records->fault.c_str());
        return kExitDataFile;
    }
    editor::LevelEditSession session(editor::DescribeGameTemplates(engine, registered), &engine.templates());
    editor::EditorScript files(session, packaged, levels);
    if (open) {
        if (editor::EditResult r = files.Open(number); !r.ok()) {
            std::fprintf(stderr, "runshot: --editor: %s\n", r.error.c_str());
            return kExitDataFile;
        }
    }
    editor::EditorWindowSetup setup;
    setup.number = number;
    setup.levels = levels;
    setup.preview = fs::path(preview.path());
    std::error_code ec;
    setup.program = fs::read_symlink("/proc/self/exe", ec);
    setup.assets = options.assetsDir;
    setup.gameScene = kGameScene;
    editor::EditorWindow editorWindow(engine, session, files, setup);
    editorWindow.ShowLevel();
    engine.scenes().LoadSceneNow(kGameScene);

    platform::WindowOptions window;
    window.title = fmt::format("Runshot level editor: Level {}", number);
    window.width = options.sizeGiven ? options.width : 1280;
    window.height = options.sizeGiven ? options.height : 800;
    window.iconFile = (fs::path(options.assetsDir) / "Icon.png").string();
    window.screenshotPath = options.screenshot;
    window.maxSeconds = options.maxSeconds;
    window.stop = [&] { return content::QuitRequested(engine); };
    window.newRenderer = app::NewRenderer;
    window.newOverlay = [&](platform::SdlWindow& w) -> std::unique_ptr<platform::WindowOverlay> {
        return std::make_unique<platform::ImGuiToolOverlay>(
            w.window(), w.glContext(), w.gles(), [&](platform::ToolGui& gui) { editorWindow.Draw(gui); });
    };
    if (platform::RunWindowed(engine, window) < 0) {
        std::fprintf(stderr, "runshot: no window could be opened\n");
        return 1;
    }
    return kExitOk;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed =
        app::ParseOptions(argc, argv, platform::AssetsFolder(RUNSHOT_ASSETS_DIR).string());
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return parsed.exitCode;
    }
    app::Options& options = *parsed.options;
    if (options.editorScript) return RunEditorScript(options);
    if (options.editor) return RunEditor(options);
    if (std::string error = app::LevelChoiceError(options); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (std::string warning = app::LevelFolderWarning(options); !warning.empty())
        std::fprintf(stderr, "%s\n", warning.c_str());
    int exitCode = kExitOk;
    if (!options.headless && !options.map && app::NoDisplay()) {
        std::fprintf(stderr,
                     "runshot: no display (no X or Wayland session): play from a desktop session, or use "
                     "--headless for automation\n");
        return kExitNoDisplay;
    }
    // Without an assets folder every record would be missing, each said on its own line: one line
    // says where the assets were looked for instead, and nothing is played.
    std::string assetsFault;
    if (std::error_code ec;
        !std::filesystem::is_directory(std::filesystem::path(options.assetsDir) / "Data", ec))
        assetsFault = options.assetsGiven
                          ? fmt::format("--assets {}: no assets there (no Data folder)", options.assetsDir)
                          : fmt::format(
                                "no assets in {}, where this program keeps them: install it again, or "
                                "name the assets folder with --assets DIR",
                                options.assetsDir);
    // A map is drawn without a window and without playing.
    if (options.map) options.headless = true;
    platform::Log::SetVerbose(options.verbose);
    std::optional<ThrowawayFolder> throwaway;
    if (options.fresh) {
        throwaway.emplace();
        if (throwaway->path().empty()) {
            std::fprintf(stderr, "runshot: --fresh: no throwaway folder could be made in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 1;
        }
        options.dataDir = throwaway->path();
    }

    if (options.steerFile) {
        std::string error;
        if (!app::ReadSteerFile(*options.steerFile, options.steer, error)) {
            platform::Log::Error("{}", error);
            exitCode = kExitDataFile;
        }
    }
    platform::EngineConfig config;
    config.seed = options.seed;
    config.assetsDir = options.assetsDir;
    config.dataDir = platform::DataFolder(options.dataDir);
    // A second game on the same folder would overwrite the first one's progress with its own.
    const platform::DataFolderLock folderLock(*config.dataDir);
    if (folderLock.InUse()) {
        std::fprintf(stderr, "runshot: data folder %s is in use by another runshot (pid %ld)\n",
                     config.dataDir->c_str(), folderLock.holder());
        return kExitDataFile;
    }
    if (options.remoteConfig) config.remoteConfigFile = *options.remoteConfig;
    config.backends = app::ProgramBackends(!options.headless);
    platform::Engine engine(config);
    platform::Log::SetFile((*config.dataDir / "runshot.log").string());
    // A remote config that says nothing usable leaves the defaults; a path that is no readable
    // file at all (a pipe, a device, a huge file) is the caller's fault, like a bad steer file.
    if (engine.remoteConfig().unreadable()) exitCode = kExitDataFile;
    engine.input().SetScreenSize(options.width, options.height);

    // The console opens only when the remote config's "Debugger" asks for it.
    platform::DebugConsole::Get().enabled = false;

    content::GameOptions game;
    game.level = options.level;
    if (options.levelsDir) game.levelsDir = *options.levelsDir;
    // A fresh run skips the tutorial unless it was asked for.
    if (options.fresh) game.tutorialFinished = !options.tutorial;
    // --as-level: the throwaway store as a player's after that many levels.
    if (options.asLevel)
        Corvane::Core::WriteSetting(engine.settings(), Corvane::Core::SettingKeys::LastLevel,
                                    *options.asLevel);
    // The data records are read here, once: a fault in them is known before the first frame.
    std::optional<platform::LogCapture> quiet;  // the log file still gets every line
    if (!assetsFault.empty()) quiet.emplace();
    const std::shared_ptr<const content::GameRecords> records =
        content::RegisterGameContent(engine, game).records;
    // Sounds are made the first time they are heard; with a device that plays them, they are
    // made beside the start-up instead, so that the first coin does not wait for its sound. The
    // browser build has no threads: there they are made on first use.
#ifndef __EMSCRIPTEN__
    std::jthread soundMaker;
    if (engine.audioDevice().IsAudible()) {
        std::vector<platform::AudioClipPtr> clips;
        for (const std::string& name : content::SoundLibrary::Names())
            if (platform::AudioClipPtr clip = engine.audio().FindClip(name)) clips.push_back(clip);
        soundMaker = std::jthread([clips] {
            for (const platform::AudioClipPtr& clip : clips)
                clip->samples();
        });
    }
#endif

    platform::FrameStats frameStats;
    if (options.stats) engine.SetFrameStats(&frameStats);

    app::RunFacts facts;
    app::Autoplay autoplay(options);
    engine.scenes().onSceneCreated = [&](platform::Scene& scene) {
        if (engine.scenes().activeBuildIndex() != kGameScene) return;
        app::RecordGameSceneStart(engine, facts);
        autoplay.OnGameSceneStart(scene);
    };
    // A game scene replaced by a load is a level that ended (after the bonus wheel, or a reset).
    engine.scenes().onSceneUnloading = [&](platform::Scene&) {
        if (engine.scenes().activeBuildIndex() != kGameScene) return;
        app::RecordLevelEnd(engine, facts);
        if (options.until == "reload" && !facts.endedLevelReport) {
            facts.taps = autoplay.taps();
            facts.script = autoplay.fired();
            facts.endedLevelReport =
                std::make_shared<const nlohmann::ordered_json>(app::BuildReport(engine, facts));
        }
    };
    // The boot screen is for people; automation starts in the game scene.
    engine.scenes().LoadSceneNow(options.headless ? kGameScene : 0);
    quiet.reset();

    std::string dataError;  // why a data or level file could not be used
    auto stop = [&] {
        if (std::string error = app::LevelFault(engine); !error.empty()) {
            dataError = error;
            return true;
        }
        const int ended = static_cast<int>(facts.runsEnded());
        if (options.until == "reload") return ended >= 1;
        if (content::QuitRequested(engine)) return true;
        if ((options.until == "stop" || options.until == "tally") &&
            app::PlayerHasStopped(options.until == "tally"))
            return true;
        // An autoplayed run plays its levels and ends.
        return options.autoplay && ended >= options.runs;
    };
    int nextShot = 0;  // --screenshot-every: the count of the next numbered picture
    auto beforeFrame = [&] {
        autoplay.BeforeFrame(engine);
        if (!options.screenshotEvery || !options.screenshot) return;
        const platform::Time& time = engine.scene().time();
        // A scene that has not run a frame yet is not laid out (its start calls build the level
        // and dress it): its first picture waits for that frame.
        if (time.frameCount == 0) return;
        if (time.time + 1e-9 < nextShot * *options.screenshotEvery) return;
        ++nextShot;
        std::string error;
        const std::string path = NumberedPath(*options.screenshot, time.frameCount);
        if (!platform::RenderScreenshot(app::NewRenderer, engine.scene(), options.width, options.height, path,
                                        &error))
            platform::Log::Error("screenshot {} not written: {}", path, error);
    };
    if (!assetsFault.empty()) {
        dataError = assetsFault;
    } else if (exitCode == kExitOk && options.map) {
        // One frame builds the level; nothing moves before the picture.
        facts.frames = engine.RunHeadless(0.0f, 1.0, [] { return true; });
        const content::LevelMapView view = content::PrepareLevelMap(engine.scene());
        std::string error;
        if (std::string fault = app::LevelFault(engine); !fault.empty()) {
            // No picture of a level that was not built.
            dataError = fault;
        } else if (!platform::RenderScreenshot(app::NewRenderer, engine.scene(), view.size.x, view.size.y,
                                               *options.map, &error)) {
            platform::Log::Error("map {} not written: {}", *options.map, error);
            exitCode = 1;
        }
    } else if (exitCode == kExitOk && !records->fault.empty()) {
        // Nothing is played with records that could not be used.
        dataError = records->fault;
    } else if (exitCode == kExitOk && !stop()) {
        if (options.headless) {
            facts.frames = engine.RunHeadless(
                options.dt, options.maxSeconds.value_or(app::DefaultMaxSeconds(options)), stop, beforeFrame);
        } else {
            platform::WindowOptions window;
            window.width = options.width;
            window.height = options.height;
            // The window opens where it was left, unless the command line sizes it.
            if (auto saved = app::ReadWindowPlacement(engine.settings()); saved && !options.sizeGiven) {
                window.width = saved->size.x;
                window.height = saved->size.y;
                window.position = saved->position;
                window.fullscreen = saved->fullscreen;
            }
            window.iconFile = (std::filesystem::path(options.assetsDir) / "Icon.png").string();
            window.onFocus = [&](bool focused) {
                if (!focused) content::PauseGame(engine);
            };
            window.onClose = [&](const platform::WindowPlacement& p) {
                app::WriteWindowPlacement(engine.settings(), {p.position, p.size, p.fullscreen});
            };
            window.screenshotPath = options.screenshot;
            window.onScreenshotError = [&](const std::string& error) {
                platform::Log::Error("screenshot {} not written: {}", *options.screenshot, error);
                if (exitCode == kExitOk) exitCode = kExitDataFile;
            };
            window.maxSeconds = options.maxSeconds;
            window.stop = stop;
            window.beforeFrame = beforeFrame;
            window.newRenderer = app::NewRenderer;
            window.newOverlay = app::NewConsoleOverlay;
            facts.frames = platform::RunWindowed(engine, window);
            if (facts.frames < 0) {
                std::fprintf(stderr, "runshot: no window could be opened; try --headless\n");
                return 1;
            }
        }
    }
    if (options.headless && options.screenshot) {
        std::string error;
        if (!platform::RenderScreenshot(app::NewRenderer, engine.scene(), options.width, options.height,
                                        *options.screenshot, &error)) {
            platform::Log::Error("screenshot {} not written: {}", *options.screenshot, error);
            // Like a report that cannot be written.
            if (exitCode == kExitOk) exitCode = kExitDataFile;
        }
    }
    if (!dataError.empty()) {
        std::fprintf(stderr, "runshot: %s\n", dataError.c_str());
        exitCode = kExitDataFile;
    }

    facts.taps = autoplay.taps();
    facts.script = autoplay.fired();
    // With --until reload the report tells of the level that ended, not of the one just built.
    nlohmann::ordered_json report =
        facts.endedLevelReport ? *facts.endedLevelReport : app::BuildReport(engine, facts);
    // Every frame the run played, also with --until reload.
    if (options.stats) report["stats"] = app::StatsJson(frameStats);
    if (options.report && !WriteReport(*options.report, report) && exitCode == kExitOk)
        exitCode = kExitDataFile;
    platform::Log::SetFile("");
    return exitCode;
}
