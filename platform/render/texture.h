#pragma once
// An image made in code: RGBA8 pixels on the CPU. The renderer uploads it on first use and again
// whenever `version()` changes, so code that edits pixels calls MarkChanged().
//
// A texture may be painted later: Deferred() gives one whose pixels are painted when something
// first reads or writes them (the renderer, a screenshot, a test), so a headless run never pays
// for images it never shows.
//
// Row 0 is the bottom row (v = 0), as GL samples it; PNG files are written top row first.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A channel in 0..1 as a byte, rounded half away from zero as std::lround does but without a
// library call per channel: the sum is taken in double, where adding 0.5 to a float in 0..255 is
// exact, so no value rounds differently. Out of range clamps; NaN reads as 0.
inline uint8_t ColorByte(float v) {
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(c * 255.0f) + 0.5));
}

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Repeat, Clamp };

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, const glm::vec4& fill = glm::vec4(1.0f));

    // A width x height texture that `paint` fills on first use of its pixels; `paint` gets the
    // texture cleared to `fill`. Its size, name and sampling options are known at once.
    static std::shared_ptr<Texture> Deferred(int width, int height, const glm::vec4& fill,
                                             std::function<void(Texture&)> paint);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (paint_) Paint();
        return pixels_;
    }
    std::vector<uint8_t>& mutablePixels() {
        if (paint_) Paint();
        return pixels_;
    }
    // false while a deferred texture waits for its first use.
    bool painted() const { return !paint_; }
    uint64_t version() const { return version_; }
    // Call after editing pixels so the renderer uploads them again.
    void MarkChanged() { ++version_; }

    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    // Bilinear sample at uv (0..1), wrapping as `wrap` says.
    glm::vec4 Sample(glm::vec2 uv) const;

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
    std::string name;

    // --- generators (square sizes are powers of two so they tile and mipmap cleanly) ---
    static std::shared_ptr<Texture> SolidColor(const glm::vec4& color, int size = 4);
    // The shared plain white texel.
    static const std::shared_ptr<Texture>& White();
    // `count` stripes across u, alternating a and b; `softness` (0..0.5) blurs their edges.
    static std::shared_ptr<Texture> Stripes(const glm::vec4& a, const glm::vec4& b, int count = 2,
                                            int size = 64, float softness = 0.05f);
    // `count` chevrons pointing towards +v (up the texture), `fg` over `bg`.
    static std::shared_ptr<Texture> Arrows(const glm::vec4& fg, const glm::vec4& bg, int count = 2,
                                           int size = 128, float thickness = 0.18f);
    static std::shared_ptr<Texture> Checker(const glm::vec4& a, const glm::vec4& b, int cells = 8,
                                            int size = 64);
    // From `bottom` at v = 0 to `top` at v = 1.
    static std::shared_ptr<Texture> Gradient(const glm::vec4& bottom, const glm::vec4& top, int height = 64);
    // A filled rounded rectangle (radius in 0..0.5 of the size) with an antialiased edge, clear outside.
    static std::shared_ptr<Texture> RoundedRect(const glm::vec4& color, float radius = 0.2f, int size = 64,
                                                float border = 0.0f,
                                                const glm::vec4& borderColor = glm::vec4(0, 0, 0, 1));
    // A filled disc with an antialiased edge; `softness` 1 fades it out from the centre (blob shadow).
    static std::shared_ptr<Texture> Circle(const glm::vec4& color, int size = 64, float softness = 0.0f);

    // --- files ---
    // Writes a PNG (top row first); false, with the reason in `error`, when it cannot. Logs
    // nothing: the caller names the file in its own words.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    // Reads a PNG or other stb-readable image; null, with a warning naming the file, on failure.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);

  private:
    // Runs the deferred painter once; const because a first read paints.
    void Paint() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<void(Texture&)> paint_;
    glm::vec4 fill_{0.0f};
    uint64_t version_ = 1;
};

}  // namespace platform
