/*
 * Wires the services together, hands scenes raw pointers to them, and drives everything one frame
 * at a time. The constructor fills each service slot before it creates the scene manager, which
 * keeps its own copy of those pointers. Frame then passes control from input to the scene, the
 * settings, the audio device and an optional renderer, timing the stages when statistics are
 * wanted. RunHeadless repeats Frame without a renderer, under limits on game time, real time and
 * frame count.
 */
#include "platform/engine/engine.h"

#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/debug/console.h"
#include "platform/render/render_settings.h"
#include "platform/ui/system.h"

namespace platform {

Engine::Engine(const EngineConfig& config) : resources_(config.assetsDir), physics_(config.backends.physics) {
    const EngineBackends& backends = config.backends;
    if (config.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*config.dataDir, ec);
        if (ec) Log::Warning("data folder {} could not be made: {}", config.dataDir->string(), ec.message());
        if (backends.openSettings) settings_ = backends.openSettings(*config.dataDir / "settings.db");
        analytics_.SetFile(*config.dataDir / "analytics.jsonl");
    }
    // Covers a missing data folder, an unset opener and an opener that returned null alike, so
    // settings_ can be dereferenced from here on.
    if (!settings_) settings_ = std::make_unique<MemorySettingsStore>();
    if (config.remoteConfigFile) remoteConfig_.LoadFile(*config.remoteConfigFile);
    if (backends.openHaptics) haptics_ = backends.openHaptics();
    if (!haptics_) haptics_ = std::make_unique<SilentHaptics>();
    if (backends.openAudioDevice) audioDevice_ = backends.openAudioDevice(audio_);
    if (!audioDevice_) audioDevice_ = std::make_unique<SilentAudioDevice>(audio_);
    // Must stay last: services() copies the pointers as they are now, so a service made later
    // would stay null in every scene. Its own scenes entry is still null here; the SceneManager
    // constructor fills it in.
    scenes_ = std::make_unique<SceneManager>(services(), config.seed);
}

Engine::~Engine() {
    // Scene objects hold plain pointers to the services, so they go while all of those still
    // exist.
    scenes_.reset();
}

Services Engine::services() {
    Services s;
    s.settings = settings_.get();
    s.remoteConfig = &remoteConfig_;
    s.analytics = &analytics_;
    s.resources = &resources_;
    s.haptics = haptics_.get();
    s.templates = &templates_;
    s.scenes = scenes_.get();
    s.input = &input_;
    s.audio = &audio_;
    s.physics = physics_;
    return s;
}

namespace {

using StatsClock = std::chrono::steady_clock;

double MicrosBetween(StatsClock::time_point from, StatsClock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

}  // namespace

void Engine::Frame(float dt, const std::function<void()>& beforeFrame, const std::function<int()>& render) {
    const bool measured = frameStats_ != nullptr;
    const StatsClock::time_point frameStart = measured ? StatsClock::now() : StatsClock::time_point{};
    // Events injected before the roll-over are this frame's.
    if (beforeFrame) beforeFrame();
    input_.BeginFrame();
    DebugConsole::Get().HandleInput(input_);
    // A changed count after the scene's frame reveals that a load took place.
    const int loads = scenes_->loadCount();
    const StatsClock::time_point logicStart = measured ? StatsClock::now() : StatsClock::time_point{};
    scenes_->Frame(dt);
    // What a locked store held back goes in when it can; a frame never waits for it.
    settings_->Flush();
    // The logic time takes in a scene load and the settings flush, but not input, audio or
    // drawing.
    const StatsClock::time_point logicEnd = measured ? StatsClock::now() : StatsClock::time_point{};
    audioDevice_->Update(dt);
    std::optional<int> drawCalls;
    if (render && scenes_->loadCount() == loads) drawCalls = render();
    // Checked again because a callback may have cleared the pointer during the frame; if it was
    // set midway, the start times were never taken.
    if (!measured || !frameStats_) return;
    double frameMicros = MicrosBetween(frameStart, StatsClock::now());
    if (drawCalls) {
        const double cpu = ThreadCpuMicros();
        if (lastRenderedCpu_) frameMicros = cpu - *lastRenderedCpu_;
        lastRenderedCpu_ = cpu;
    } else {
        // Breaks the chain, or the next rendered frame would also be charged for this one's CPU
        // time.
        lastRenderedCpu_.reset();
    }
    frameStats_->Add(frameMicros, MicrosBetween(logicStart, logicEnd), drawCalls);
}

void Engine::SetScreenSize(glm::ivec2 size, float pixelScale) {
    RenderSettings::Of(scene()).screenSize = size;
    if (auto* ui = scene().GetModule<UiSystem>()) ui->SetScreenSize(size.x, size.y);
    if (input_.screenSize() != size) input_.SetScreenSize(size.x, size.y, pixelScale);
}

int Engine::RunHeadless(float frameSeconds, double maxSeconds, const std::function<bool()>& stop,
                        const std::function<void()>& beforeFrame) {
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f || !std::isfinite(maxSeconds)) {
        Log::Error("headless run of {} s frames for {} s: no frame is run", frameSeconds, maxSeconds);
        return 0;
    }
    // The real-time cap as a count of frames, so that the loop ends even when a clock stands
    // still; frames of no length (a level built and looked at) run once.
    const double realLimit = 4.0 * maxSeconds + 1.0;
    // For example, 10 s in frames of 0.5 s gives a real limit of 41 s and at most 83 frames.
    const double frameLimit = frameSeconds > 0.0f ? std::ceil(realLimit / frameSeconds) + 1.0 : 1.0;
    int frames = 0;
    // A load carries the clock over, so differences from these starts stay valid when the scene is
    // replaced.
    const double start = scene().time().time;
    const double startReal = scene().time().unscaledTime;
    // Game time decides; a cap on real time ends a run that is paused for good.
    while (scene().time().time - start < maxSeconds - 1e-9 &&
           scene().time().unscaledTime - startReal < realLimit && frames < frameLimit) {
        Frame(frameSeconds, beforeFrame);
        ++frames;
        // Asked only after a frame, so the frame that satisfies it is counted.
        if (stop && stop()) break;
    }
    return frames;
}

}  // namespace platform
