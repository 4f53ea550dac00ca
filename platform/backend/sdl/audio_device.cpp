#include "platform/backend/sdl/audio_device.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/audio/system.h"
#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kChannels = 2;

// Runs on SDL's audio thread; the mixer locks itself against the game thread.
void MixCallback(void* user, Uint8* stream, int length) {
    auto* system = static_cast<AudioSystem*>(user);
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    system->Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice(SDL_AudioDeviceID device, int sampleRate) : device_(device), sampleRate_(sampleRate) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioDevice() override {
        // Closing waits for a callback in progress, so the mixer is never touched afterwards.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool IsAudible() const override { return true; }
    int sampleRate() const override { return sampleRate_; }

  private:
    SDL_AudioDeviceID device_;
    int sampleRate_;
};

std::unique_ptr<AudioDevice> Silent(AudioSystem& system, const std::string& why) {
    Log::Warning("Audio: no output device ({}); the game plays silently", why);
    return std::make_unique<SilentAudioDevice>(system);
}

// ALSA's library prints its own lines on stderr while SDL looks for a device ("ALSA lib
// confmisc.c:855: cannot find card '0'", eight of them on a machine without sound). Our one
// warning says it better; the library's handler is silenced when the library is there at all.
// (The browser's output is Web Audio: no ALSA there, and no dlopen.)
#ifndef __EMSCRIPTEN__
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceAlsaLibrary() {
#ifndef __EMSCRIPTEN__
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsaHandler);
        // The library stays loaded: SDL uses it, and the handler must outlive every call.
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioSystem& system) {
    SilenceAlsaLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(system, SDL_GetError());

    SDL_AudioSpec want{};
    want.freq = system.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;  // about 10 ms: a hit is heard on the frame it happens
    want.callback = &MixCallback;
    want.userdata = &system;

    // Format and channel count are fixed (SDL converts for the hardware); the rate may be whatever
    // the device prefers, and the mixer follows it. The device opens paused.
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(system, error);
    }
    system.SetSampleRate(have.freq);
    Log::Info("Audio: {} Hz, {} channels, {} frames per buffer", have.freq, int(have.channels),
              int(have.samples));
    return std::make_unique<SdlAudioDevice>(id, have.freq);
}

}  // namespace platform
