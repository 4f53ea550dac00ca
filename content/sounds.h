#pragma once
// The game's sounds, each synthesised the first time it is heard (a headless run, whose device is
// silent, makes none): short, soft-edged (no clicks at either end) and peaking well below full
// scale so several can sound at once. The same sample rate always gives the same samples.
//
//   SoundLibrary sounds(audio.sampleRate());
//   sounds.AddTo(audio);                        // effects then find "Coin", "Hit", ... by name
//   source.PlayOneShot(sounds.Get("Stair"));
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace platform {
class AudioSystem;
}

namespace content {

class SoundLibrary {
  public:
    // Peak of every clip: headroom for a few to overlap before the mixer's limiter bends them.
    static constexpr float kPeak = 0.6f;

    explicit SoundLibrary(int sampleRate = 44100);

    // "Tick", "Pop", "Coin", "Whoosh", "Hit", "Stair", "Upgrade", "Win", "Lose", "Button".
    static const std::vector<std::string>& Names();

    // The clip of that name; null, with a warning, for a name that is not in the library.
    platform::AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<platform::AudioClipPtr>& clips() const { return clips_; }
    int sampleRate() const { return sampleRate_; }

    // Adds every clip to the mixer's bank of named clips.
    void AddTo(platform::AudioSystem& system) const;

  private:
    int sampleRate_;
    std::vector<platform::AudioClipPtr> clips_;
};

}  // namespace content
