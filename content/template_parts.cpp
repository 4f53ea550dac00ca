/*
 * Creates objects under a parent in that parent's own scene, places them in local coordinates and
 * gives them a mesh and colour. Part runs the same creation steps as Child and hands the mesh on
 * to Renderer; GateMotion stands apart and only returns a description of movement.
 */
#include "content/template_parts.h"

#include "gates/side_slide.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace content {

platform::MeshRenderer& Renderer(platform::GameObject& go, std::shared_ptr<platform::Mesh> mesh,
                                 const glm::vec4& color) {
    auto& r = go.AddComponent<platform::MeshRenderer>();
    // The pointer arrives by value, so a caller that keeps its own copy shares the mesh, while the
    // colour set next goes to this renderer's material.
    r.mesh = std::move(mesh);
    r.material().color = color;
    return r;
}

platform::GameObject& Child(platform::Transform& parent, const std::string& name, const glm::vec3& position) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    return go;
}

platform::GameObject& Part(platform::Transform& parent, const std::string& name,
                           std::shared_ptr<platform::Mesh> mesh, const glm::vec3& position,
                           const glm::vec4& color) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    Renderer(go, std::move(mesh), color);
    return go;
}

Corvane::Tools::LevelEditor::LevelMotion GateMotion() {
    // The quoted entries are parameter names, not values. The slide's ends come from SideSlide's
    // constants, so the description follows them if they change.
    return {.slideBy = "isRightMove",
            .slideFrom = Corvane::Gameplay::Gate::SideSlide::kLeftTurn,
            .slideTo = Corvane::Gameplay::Gate::SideSlide::kRightTurn,
            .pathBy = "canMove",
            .pathPoints = "splinePoints",
            .pathType = "SplineType",
            .slideOverridesPath = true};
}

}  // namespace content
