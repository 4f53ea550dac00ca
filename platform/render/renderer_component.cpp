/*
 * Adds a component to its scene's list of renderers when enabled and removes it when disabled, and
 * works out world boxes from local ones.
 */
#include "platform/render/renderer_component.h"

#include "platform/core/game_object.h"
#include "platform/render/render_registry.h"

namespace platform {

bool RendererComponent::isVisible() const {
    return enabled_ && !IsDestroyed() && gameObject().activeInHierarchy();
}

void RendererComponent::InternalEnable() {
    RenderRegistry::Add(RenderRegistry::Of(scene()).renderers, this);
}

void RendererComponent::InternalDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(scene()).renderers, this);
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    Bounds out;
    // The w of 1 lets translation move the centre; extents use only the 3x3 part, so it leaves
    // them alone.
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // Each world extent is the sum of the absolute contributions of the local ones.
    const glm::mat3 r(m);
    // Turned 45 degrees about z, extents (1, 1, 0) become about (1.41, 1.41, 0).
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::abs(r[0][i]) * local.extents.x + std::abs(r[1][i]) * local.extents.y +
                         std::abs(r[2][i]) * local.extents.z;
    return out;
}

}  // namespace platform
