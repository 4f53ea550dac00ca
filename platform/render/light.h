#pragma once
// A directional light: it shines along its transform's forward. The renderer uses the brightest
// enabled one; with none, a soft default from above and behind the camera.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/render/render_registry.h"

namespace platform {

class Light : public Component {
  public:
    glm::vec4 color{1.0f, 0.98f, 0.94f, 1.0f};
    float intensity = 1.0f;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // The direction the light travels, world space.
    glm::vec3 direction() const { return transform().forward(); }

  protected:
    void InternalEnable() override { RenderRegistry::Add(RenderRegistry::Of(scene()).lights, this); }
    void InternalDisable() override { RenderRegistry::Remove(RenderRegistry::Of(scene()).lights, this); }

  private:
    bool enabled_ = true;
};

}  // namespace platform
