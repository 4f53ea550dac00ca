/*
 * Stores a material's named shader properties in maps, with the main colour kept apart: vector and
 * colour calls that use its name go to the public `color` field, so the field and the property
 * cannot disagree.
 */
#include "platform/render/material.h"

namespace platform {

Material::Material(std::string shaderName, const glm::vec4& mainColor)
    : shader(std::move(shaderName)), color(mainColor) {}

void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetVector(const std::string& name, const glm::vec4& value) {
    // Returning here keeps the name out of vectors_, so vectorProperties() does not report the
    // main colour a second time.
    if (name == kColorProperty) {
        color = value;
        return;
    }
    vectors_[name] = value;
}

glm::vec4 Material::GetVector(const std::string& name, const glm::vec4& fallback) const {
    // The fallback is ignored here because the main colour always has a value.
    if (name == kColorProperty) return color;
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& name, const glm::vec4& value) {
    SetVector(name, value);
}

glm::vec4 Material::GetColor(const std::string& name, const glm::vec4& fallback) const {
    return GetVector(name, fallback);
}

bool Material::HasProperty(const std::string& name) const {
    return name == kColorProperty || floats_.count(name) > 0 || vectors_.count(name) > 0;
}

}  // namespace platform
