#pragma once
// Icons drawn in code as RGBA textures for UI images. Each is a white shape on a clear background,
// so an Image's colour tints it — except Coin, which carries its own gold and brown. Shapes are
// rendered from signed distances with a one-pixel soft edge, so they stay crisp at any size.
#include <memory>

namespace platform {

class Texture;

enum class UiIcon { Gear, SoundOn, SoundOff, Vibration, VibrationOff, Coin, Lock, Play, Check, Close };

class UiIcons {
  public:
    // Shared per icon and size (made on first request).
    static std::shared_ptr<Texture> Get(UiIcon icon, int size = 128);
    // A fresh texture.
    static std::shared_ptr<Texture> Make(UiIcon icon, int size = 128);
};

}  // namespace platform
