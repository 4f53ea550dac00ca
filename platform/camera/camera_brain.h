#pragma once
// Put on the main camera: each LateUpdate it updates the live virtual cameras and places the camera
// as the highest-priority one says, blending over `defaultBlend` seconds (ease in and out) when the
// choice changes. With no live virtual camera the camera is left where it is.
#include "platform/camera/virtual_camera.h"
#include "platform/core/behaviour.h"

namespace platform {

class CameraBrain : public Behaviour {
  public:
    float defaultBlend = 0.5f;

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blendTime_ < blendDuration_; }

    // One step of the brain (LateUpdate calls it with the frame time).
    void ManualUpdate(float dt);
    void LateUpdate() override;

  private:
    VirtualCamera* Choose() const;

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;
    CameraState fromState_;
    float blendTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    bool hadCamera_ = false;
};

}  // namespace platform
