#include "scenery/ground_controller.h"

#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

void GroundController::Update() {
    if (!meshRenderer) return;
    // The renderer's own instance: other pieces sharing the authored material keep their tiling.
    platform::Material material = meshRenderer->material();
    material.mainTextureScale = {0.004f, transform().localScale().z / 5.0f};
    meshRenderer->SetMaterial(material);
}
