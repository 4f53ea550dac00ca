#pragma once
// Icons drawn in code as RGBA textures for UI images. Each is a white shape on a clear background,
// so an Image's colour tints it — except Coin, which carries its own gold and brown. Shapes are
// rendered from signed distances with a one-pixel soft edge, so they stay crisp at any size.
#include <functional>
#include <initializer_list>
#include <memory>

#include <glm/glm.hpp>

namespace platform {

class Texture;

enum class UiIcon { Gear, SoundOn, SoundOff, Vibration, VibrationOff, Coin, Lock, Play, Check, Close, Flag };

class UiIcons {
  public:
    // Shared per icon and size (made on first request).
    static std::shared_ptr<Texture> Get(UiIcon icon, int size = 128);
    // A fresh texture.
    static std::shared_ptr<Texture> Make(UiIcon icon, int size = 128);
    // A fresh texture of any shape given as a signed distance over the icon's -1..1 square (y up,
    // negative inside): filled with `fill`, ringed outside by `outline` `outlineWidth` units wide.
    static std::shared_ptr<Texture> Draw(const std::function<float(glm::vec2)>& shape, int size,
                                         const glm::vec4& fill, const glm::vec4& outline, float outlineWidth);
};

// The signed distances icons are made of, in icon units (negative inside).
namespace IconShape {
float Circle(glm::vec2 p, float r);
float Box(glm::vec2 p, glm::vec2 half, float radius = 0.0f);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> points);
float Union(float a, float b);
float Subtract(float a, float b);
}  // namespace IconShape

}  // namespace platform
