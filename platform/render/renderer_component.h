#pragma once
// What every drawn component shares (mesh renderers, world text): an enabled flag, shadow flags,
// a sort order for transparent drawing, and its box in world space.
#include "platform/core/bounds.h"
#include "platform/core/component.h"

namespace platform {

class RendererComponent : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Drawn (enabled, on an object active in the hierarchy, not destroyed).
    bool isVisible() const;

    // A soft blob shadow on the shadow-receiving surface below.
    bool castShadows = false;
    bool receiveShadows = true;
    // Transparent things with a higher order draw later (on top); ties go back to front.
    int sortingOrder = 0;

    // The world-space box around what is drawn, as its transform places it now.
    virtual Bounds bounds() const = 0;

  protected:
    RendererComponent() = default;
    void InternalEnable() override;
    void InternalDisable() override;

  private:
    bool enabled_ = true;
};

// The world box of a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace platform
