#pragma once
// The engine as a whole: its services, its templates and its scenes, put together for the
// program (files in the data folder) or for tests (everything in memory).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/device.h"
#include "platform/audio/system.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/engine/frame_stats.h"
#include "platform/input/haptics.h"
#include "platform/input/input.h"
#include "platform/io/analytics.h"
#include "platform/io/remote_config.h"
#include "platform/io/resources.h"
#include "platform/io/settings_store.h"

namespace platform {

// The backends an engine runs on; the program chooses them (app/backends.h). What is left unset
// needs no library: settings in memory, a silent audio device, silent haptics. A scene that uses
// physics needs `physics`.
struct EngineBackends {
    // Opens the settings store on the data folder's file (used with EngineConfig::dataDir).
    std::unique_ptr<SettingsStore> (*openSettings)(const std::filesystem::path& file) = nullptr;
    // Opens the output the mixer plays into.
    std::unique_ptr<AudioDevice> (*openAudioDevice)(AudioSystem& mixer) = nullptr;
    std::unique_ptr<Haptics> (*openHaptics)() = nullptr;
    // Each scene's physics world stands on one of these.
    PhysicsBackendFactory physics = nullptr;
};

struct EngineConfig {
    uint64_t seed = 1;
    // Assets folder (levels and data files); resources resolve below it.
    std::filesystem::path assetsDir = "assets";
    // Data folder for settings.db and analytics.jsonl; unset keeps everything in memory.
    std::optional<std::filesystem::path> dataDir;
    // Remote-config JSON file; unset means every default.
    std::optional<std::filesystem::path> remoteConfigFile;
    EngineBackends backends;
};

class Engine {
  public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    SettingsStore& settings() { return *settings_; }
    RemoteConfig& remoteConfig() { return remoteConfig_; }
    Analytics& analytics() { return analytics_; }
    Resources& resources() { return resources_; }
    Haptics& haptics() { return *haptics_; }
    Input& input() { return input_; }
    AudioSystem& audio() { return audio_; }
    // The output the mixer plays into.
    AudioDevice& audioDevice() { return *audioDevice_; }
    TemplateLibrary& templates() { return templates_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& scene() { return scenes_->scene(); }
    Services services();
    // Where the loops record what each frame cost (--stats); null: nothing is measured.
    void SetFrameStats(FrameStats* stats) {
        frameStats_ = stats;
        lastRenderedCpu_.reset();
    }
    FrameStats* frameStats() const { return frameStats_; }

    // One frame of `dt` seconds of real time, the same in every loop (headless, desktop, browser):
    // `beforeFrame` (input it injects is this frame's), the input's roll-over, the debug console's
    // keys, the scene's frame and any load it asked for, the audio device, then `render`, which
    // draws and presents and returns its draw calls. A load at the end of the frame skips `render`:
    // the new scene has not run yet, so the last picture stays. With frame stats set, the frame's
    // costs are recorded: on the monotonic clock, which is read without entering the kernel, as
    // nothing but presenting waits; a rendered frame, whose present may wait for the display,
    // counts the thread's CPU time since the previous rendered frame ended (one read a frame).
    void Frame(float dt, const std::function<void()>& beforeFrame = {},
               const std::function<int()>& render = {});
    // The size in pixels the game is drawn at and the pixels per window point, for the scene's
    // renderer settings, its UI and the input (a loop with a window calls it before each frame).
    void SetScreenSize(glm::ivec2 size, float pixelScale);

    // Runs frames of `frameSeconds` of real time each until `stop` says so or `maxSeconds` of game
    // time have passed (a paused game ends after four times that in real time). Returns the frames.
    // Every run ends: frames of no length run once, and a NaN, infinite or negative frame length
    // or an endless limit runs no frame at all.
    // `beforeFrame` runs before each frame; input it injects is that frame's.
    int RunHeadless(float frameSeconds, double maxSeconds, const std::function<bool()>& stop = {},
                    const std::function<void()>& beforeFrame = {});

  private:
    std::unique_ptr<SettingsStore> settings_;
    RemoteConfig remoteConfig_;
    Analytics analytics_;
    Resources resources_;
    std::unique_ptr<Haptics> haptics_;
    Input input_;
    AudioSystem audio_;
    std::unique_ptr<AudioDevice> audioDevice_;
    TemplateLibrary templates_;
    PhysicsBackendFactory physics_;
    std::unique_ptr<SceneManager> scenes_;
    FrameStats* frameStats_ = nullptr;
    std::optional<double> lastRenderedCpu_;  // the thread's CPU time as the last rendered frame ended
};

}  // namespace platform
