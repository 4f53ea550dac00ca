#pragma once
// Text in the world: drawn in the object's local x-y plane, read by a camera looking along +z,
// from the UI's font atlas. Big numbers on gates and blocks use this with a dark outline.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/renderer_component.h"

namespace platform {

enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

class TextMesh : public RendererComponent {
  public:
    TextMesh() = default;
    explicit TextMesh(std::string text, float fontSize = 1.0f, const glm::vec4& color = glm::vec4(1.0f))
        : text(std::move(text)), fontSize(fontSize), color(color) {}

    std::string text;
    float fontSize = 1.0f;  // em height in local units
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;  // about the origin
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // local units; 0 draws no outline
    float maxWidth = 0.0f;      // local units; lines wrap at spaces beyond it (0: no wrapping)
    float lineSpacing = 1.0f;

    // A glyph in local units.
    struct Glyph {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    // The laid-out glyphs (recomputed when the text, its layout or the atlas changed).
    const std::vector<Glyph>& glyphs() const;
    // Width and height of the text block, local units.
    glm::vec2 size() const;

    Bounds bounds() const override;

  private:
    void Refresh() const;

    mutable std::vector<Glyph> glyphs_;
    mutable glm::vec2 size_{0.0f};
    // What the cached layout was made from.
    mutable std::string laidText_;
    mutable float laidSize_ = -1.0f, laidMaxWidth_ = -1.0f, laidSpacing_ = -1.0f;
    mutable TextAlign laidAlign_ = TextAlign::Left;
    mutable TextVerticalAlign laidVAlign_ = TextVerticalAlign::Top;
    mutable uint32_t laidAtlas_ = ~0u;
};

}  // namespace platform
