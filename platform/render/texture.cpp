/*
 * Builds RGBA8 images on the CPU: plain fills, patterns worked out pixel by pixel, and pictures
 * read from PNG files. The pattern makers pass Generate a function from uv to colour, and it
 * stores the results through SetPixel. A deferred texture holds just its size, fill and painter
 * until GetPixel, SetPixel, SavePng or a pixel accessor needs the buffer and runs Paint. Writing
 * pixels leaves the version alone, so an edit made after an upload needs MarkChanged.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/stb/png_file.h"
#include "platform/core/log.h"

namespace platform {

namespace {

uint8_t ToByte(float v) {
    return ColorByte(v);
}

float SmoothStep(float e0, float e1, float x) {
    // Equal edges would divide by zero below; they give a hard step instead, as Stripes gets with
    // softness 0.
    if (e0 == e1) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fills every pixel from a function of the pixel centre's uv.
template <typename F>
std::shared_ptr<Texture> Generate(int width, int height, F&& f) {
    auto tex = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The half-pixel offset keeps uv strictly between 0 and 1: a width of 4 samples u at
            // 0.125, 0.375, 0.625 and 0.875.
            const glm::vec2 uv((x + 0.5f) / width, (y + 0.5f) / height);
            tex->SetPixel(x, y, f(uv));
        }
    return tex;
}

// Signed distance from p to a rounded box of half size b and corner radius r (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 b, float r) {
    // q is positive on both axes only in a corner region, where length() gives the round corner;
    // the min term covers points further in. With b = 0.5 and r = 0.2, p = (0.5, 0) gives q =
    // (0.2, -0.3) and distance 0, while the square corner (0.5, 0.5) gives about 0.083, outside.
    const glm::vec2 q = glm::abs(p) - b + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

namespace {

void Fill(std::vector<uint8_t>& pixels, size_t count, const glm::vec4& fill) {
    pixels.resize(count * 4);
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(c, c + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

Texture::Texture(int width, int height, const glm::vec4& fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // Widened before multiplying so that a large image does not overflow int.
    Fill(pixels_, static_cast<size_t>(width_) * height_, fill);
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, const glm::vec4& fill,
                                           std::function<void(Texture&)> paint) {
    // The default constructor allocates no pixels. The size is clamped here as in the other
    // constructor, because Paint allocates from it later.
    auto tex = std::make_shared<Texture>();
    tex->width_ = std::max(width, 1);
    tex->height_ = std::max(height, 1);
    tex->fill_ = fill;
    tex->paint_ = std::move(paint);
    return tex;
}

void Texture::Paint() const {
    // Taken first: the painter writes through SetPixel and mutablePixels, which must not paint again.
    auto paint = std::move(paint_);
    // A moved-from std::function may still test as set, so it is cleared explicitly; otherwise the
    // painter's own SetPixel calls could enter Paint again.
    paint_ = nullptr;
    auto& self = const_cast<Texture&>(*this);
    Fill(pixels_, static_cast<size_t>(width_) * height_, fill_);
    // Nothing has seen the pixels before this, so the version stays: the first upload gets these.
    paint(self);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    // Tested before painting, so a read outside the image gives clear black without running the
    // painter. A default texture is 0 x 0, so every read of it ends here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    if (paint_) Paint();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    // Writes outside are dropped, so painters may draw shapes that run over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (paint_) Paint();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

glm::vec4 Texture::Sample(glm::vec2 uv) const {
    // Texel centres lie at half coordinates, hence the 0.5. At width 4, u = 0.5 gives fx = 1.5, an
    // even blend of texels 1 and 2. u = 0 gives -0.5, which floor takes to -1 with tx = 0.5; a
    // plain cast would give 0 and a negative weight.
    const float fx = uv.x * width_ - 0.5f, fy = uv.y * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        if (wrap == TextureWrap::Repeat) {
            // % keeps the sign of its left side, so the width is added back: at width 4, -1
            // becomes 3, the last column.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        } else {
            x = std::clamp(x, 0, width_ - 1);
            y = std::clamp(y, 0, height_ - 1);
        }
        return GetPixel(x, y);
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), tx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

std::shared_ptr<Texture> Texture::SolidColor(const glm::vec4& color, int size) {
    auto tex = std::make_shared<Texture>(size, size, color);
    tex->name = "SolidColor";
    return tex;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built once, on the first call, and handed to every caller, so an edit to its pixels or
    // settings shows wherever it is used.
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, glm::vec4(1.0f));
        t->name = "White";
        t->mipmaps = false;
        return t;
    }();
    return white;
}

std::shared_ptr<Texture> Texture::Stripes(const glm::vec4& a, const glm::vec4& b, int count, int size,
                                          float softness) {
    count = std::max(count, 1);
    auto tex = Generate(size, size, [&](glm::vec2 uv) {
        // A triangle wave over u: 0 in the middle of an `a` stripe, 1 in the middle of a `b` one.
        const float phase = std::fmod(uv.x * count, 1.0f);
        const float d = std::abs(phase - 0.5f) * 2.0f;  // 1 at the stripe's edges, 0 at its centre
        // 1 - d is 0 at a cell's borders and 1 in its middle, so b fills the middle half and a is
        // split over both borders, which lets the image tile. With count 2, the first b stripe
        // runs from u = 0.125 to 0.375.
        const float t = SmoothStep(0.5f - softness, 0.5f + softness, 1.0f - d);
        return glm::mix(a, b, t);
    });
    tex->name = "Stripes";
    return tex;
}

std::shared_ptr<Texture> Texture::Arrows(const glm::vec4& fg, const glm::vec4& bg, int count, int size,
                                         float thickness) {
    count = std::max(count, 1);
    // One and a half pixels measured in cell heights: about 0.023 for size 128 and count 2.
    const float aa = 1.5f / size * count;
    auto tex = Generate(size, size, [&](glm::vec2 uv) {
        // Each cell of v holds one chevron: a "^" whose arms run from the cell's bottom corners up
        // to its centre top; the distance to the arm line decides the coverage.
        const float cellV = std::fmod(uv.y * count, 1.0f);
        const float x = std::abs(uv.x - 0.5f) * 2.0f;  // 0 at the centre, 1 at the sides
        const float armV = 0.75f - x * 0.5f;           // the arm's centre line
        const float dist = std::abs(cellV - armV);
        // The second distance is to the chevron one cell below, whose stroke can cross the border.
        // It is at least 0.25, so it matters for thick strokes but not at the default thickness,
        // whose half is 0.09.
        const float wrapDist = std::min(dist, std::abs(cellV + 1.0f - armV));
        const float inside = 1.0f - SmoothStep(thickness * 0.5f - aa, thickness * 0.5f + aa, wrapDist);
        // Cuts the arms off at x = 0.82, leaving a background margin of 9% of the width on each
        // side.
        const float sides = 1.0f - SmoothStep(0.82f - aa, 0.82f + aa, x);
        return glm::mix(bg, fg, inside * sides);
    });
    tex->name = "Arrows";
    return tex;
}

std::shared_ptr<Texture> Texture::Checker(const glm::vec4& a, const glm::vec4& b, int cells, int size) {
    cells = std::max(cells, 1);
    auto tex = Generate(size, size, [&](glm::vec2 uv) {
        // uv stays below 1, so the indices run from 0 to cells - 1. An even cell count keeps the
        // colours alternating where the texture repeats.
        const int cx = static_cast<int>(uv.x * cells), cy = static_cast<int>(uv.y * cells);
        return ((cx + cy) % 2 == 0) ? a : b;
    });
    tex->name = "Checker";
    tex->filter = TextureFilter::Nearest;
    return tex;
}

std::shared_ptr<Texture> Texture::Gradient(const glm::vec4& bottom, const glm::vec4& top, int height) {
    auto tex = Generate(1, height, [&](glm::vec2 uv) { return glm::mix(bottom, top, uv.y); });
    tex->name = "Gradient";
    // Repeating would blend the top colour into the bottom one at the ends under linear filtering.
    tex->wrap = TextureWrap::Clamp;
    tex->mipmaps = false;
    return tex;
}

std::shared_ptr<Texture> Texture::RoundedRect(const glm::vec4& color, float radius, int size, float border,
                                              const glm::vec4& borderColor) {
    const float aa = 1.0f / size;
    auto tex = Generate(size, size, [&](glm::vec2 uv) {
        const glm::vec2 p = uv - glm::vec2(0.5f);
        // The box is one pixel smaller than the image on each side, so the edge fade, from -aa to
        // aa, ends inside the texture.
        const float d = RoundedBoxDistance(p, glm::vec2(0.5f - aa), std::clamp(radius, 0.0f, 0.5f));
        const float cover = 1.0f - SmoothStep(-aa, aa, d);
        glm::vec4 c = color;
        // d is negative inside, so the border is the band from -border to the edge, measured
        // inwards as a fraction of the size.
        if (border > 0.0f) c = glm::mix(color, borderColor, SmoothStep(-border - aa, -border + aa, d));
        // Only alpha fades; clear pixels keep the colour, so filtering across the edge brings in
        // no dark fringe.
        c.a *= cover;
        return c;
    });
    tex->name = "RoundedRect";
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

std::shared_ptr<Texture> Texture::Circle(const glm::vec4& color, int size, float softness) {
    const float aa = 1.5f / size;
    softness = std::clamp(softness, 0.0f, 1.0f);
    auto tex = Generate(size, size, [&](glm::vec2 uv) {
        const float r = glm::length(uv - glm::vec2(0.5f)) * 2.0f;  // 0 centre, 1 edge
        // The edge fade ends exactly at the rim, so nothing is cut off by the image's sides. At
        // size 64 it runs from r = 0.953 to 1, which is 1.5 pixels.
        float cover = 1.0f - SmoothStep(1.0f - aa * 2.0f, 1.0f, r);
        // With softness 0.5 the fade starts at r = 0.5 and has halved the cover at r = 0.75.
        if (softness > 0.0f) cover *= 1.0f - SmoothStep(1.0f - softness, 1.0f, r);
        glm::vec4 c = color;
        c.a *= cover;
        return c;
    });
    tex->name = "Circle";
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
    // Must come before the empty test, since an unpainted deferred texture has no pixels yet.
    if (paint_) Paint();
    if (pixels_.empty()) {
        if (error) *error = "the texture is empty";
        return false;
    }
    const int stride = width_ * 4;
    // PNG rows run top to bottom; ours bottom to top.
    std::vector<uint8_t> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels_[static_cast<size_t>(height_ - 1 - y) * stride], stride,
                    &flipped[static_cast<size_t>(y) * stride]);
    if (!PngFile::Write(path, width_, height_, flipped.data())) {
        if (error) *error = "the file could not be written (is its folder there and writable?)";
        return false;
    }
    return true;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    PngFile::Image image;
    std::string error;
    if (!PngFile::Read(path, image, error)) {
        Log::Warning("image {} could not be read: {}", path, error);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(image.width, image.height);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    // The reverse of SavePng's flip: in an image 3 rows high, the file's last row becomes row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride,
                    &tex->mutablePixels()[static_cast<size_t>(y) * stride]);
    tex->name = path;
    return tex;
}

}  // namespace platform
