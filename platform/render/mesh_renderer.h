#pragma once
// Draws a mesh with this renderer's own materials, one per sub-mesh. The materials are instances:
// changing one (colour, texture offset, a property) changes only this renderer.
//
//   auto& r = go.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Cube), Material("Lit", color));
//   r.material().color = glm::vec4(1, 0, 0, 1);
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer_component.h"

namespace platform {

class MeshRenderer : public RendererComponent {
  public:
    MeshRenderer();
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, const Material& material = Material());

    std::shared_ptr<Mesh> mesh;

    // This renderer's material for sub-mesh `index` (the first by default). Slots past the end are
    // made as copies of the last one. References stay valid for the renderer's life.
    Material& material(int index = 0);
    const Material& material(int index = 0) const;
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // Copies `m` into slot `index` (the slot stays the same instance, so tweens on it carry on).
    void SetMaterial(const Material& m, int index = 0);
    // One slot per entry; extra slots beyond the list are removed (their tweens killed).
    void SetMaterials(const std::vector<Material>& list);

    Bounds bounds() const override;

  protected:
    void InternalDestroy() override;

  private:
    void EnsureSlot(int index);
    std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace platform
