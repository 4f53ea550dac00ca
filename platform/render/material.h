#pragma once
// What a renderer draws a mesh with: a shader by name, a colour, a main texture with offset and
// tiling, and named properties the shader reads. Plain data; a copy is an independent instance,
// so changing one object's material never changes another's (the texture itself is shared).
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace platform {

class Texture;

class Material {
  public:
    Material() = default;
    explicit Material(std::string shaderName, const glm::vec4& mainColor = glm::vec4(1.0f));

    std::string shader = "Lit";
    glm::vec4 color{1.0f};  // RGBA 0..1; also the "_Color" property
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};

    // Named properties. Reading one that was never set gives `fallback`.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    // Vectors and colours share one set of names, as shaders see both as vec4.
    void SetVector(const std::string& name, const glm::vec4& value);
    glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetColor(const std::string& name, const glm::vec4& value);
    glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    bool HasProperty(const std::string& name) const;

    // For the renderer: every named property other than "_Color".
    const std::map<std::string, float>& floatProperties() const { return floats_; }
    const std::map<std::string, glm::vec4>& vectorProperties() const { return vectors_; }

    static constexpr const char* kColorProperty = "_Color";

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> vectors_;
};

}  // namespace platform
