#pragma once
// Small pieces the template builders share: a child object placed in its parent, a part with a
// mesh in one colour, and a palette colour made opaque.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "level/level_template_record.h"

namespace platform {
class GameObject;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace platform

namespace content {

// The palette's translucent colours, solid.
constexpr glm::vec4 Opaque(glm::vec4 c) {
    return {c.r, c.g, c.b, 1.0f};
}

// A mesh renderer on `go` drawing `mesh` in `color` with its own material.
platform::MeshRenderer& Renderer(platform::GameObject& go, std::shared_ptr<platform::Mesh> mesh,
                                 const glm::vec4& color);

// An empty object under `parent` at `position` (local).
platform::GameObject& Child(platform::Transform& parent, const std::string& name, const glm::vec3& position);

// A child drawn with `mesh` in `color`.
platform::GameObject& Part(platform::Transform& parent, const std::string& name,
                           std::shared_ptr<platform::Mesh> mesh, const glm::vec3& position,
                           const glm::vec4& color);

// How a gate of either kind moves, for the level checker: a side slide when "isRightMove" is on
// (it overrides the path), else along its spline when "canMove" is on.
Corvane::Tools::LevelEditor::LevelMotion GateMotion();

}  // namespace content
