#pragma once
// Screen-space triangles for the renderer's overlay pass: the UI toolkit fills one each frame and
// the renderer draws it over the 3D scene, in order. Coordinates are in pixels, origin at the
// bottom-left of the screen, y up.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class Texture;

struct DrawVertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    glm::vec4 color;  // straight (not premultiplied) RGBA 0..1
};

// Which image a command samples.
enum class DrawSource : uint8_t {
    White,      // a plain white texel: solid colour
    FontAtlas,  // the font atlas (single channel used as alpha)
    Texture,    // `texture`
};

struct DrawCommand {
    DrawSource source = DrawSource::White;
    std::shared_ptr<Texture> texture;  // for DrawSource::Texture
    glm::vec4 clip{0, 0, 0, 0};        // x, y, width, height in pixels; zero size: no clipping
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Appends a quad (corners counter-clockwise from bottom-left), merging into the last command
    // when it draws from the same source with the same clip.
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                 DrawSource source, const std::shared_ptr<Texture>& texture = nullptr,
                 const glm::vec4& clip = {0, 0, 0, 0}) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], uvs[i], color});
        AddIndices({base, base + 1, base + 2, base, base + 2, base + 3}, source, texture, clip);
    }
    // Appends a triangle fan's indices (for radial fills and rounded shapes) over vertices already added.
    void AddIndices(std::initializer_list<uint32_t> list, DrawSource source,
                    const std::shared_ptr<Texture>& texture = nullptr, const glm::vec4& clip = {0, 0, 0, 0}) {
        if (commands.empty() || commands.back().source != source || commands.back().texture != texture ||
            commands.back().clip != clip) {
            commands.push_back({source, texture, clip, static_cast<uint32_t>(indices.size()), 0});
        }
        indices.insert(indices.end(), list.begin(), list.end());
        commands.back().indexCount += static_cast<uint32_t>(list.size());
    }
};

}  // namespace platform
