#pragma once
// The small frame-time readout shown while the frame-rate option is on.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Text;
}

namespace Corvane::Core {

class FPSDisplay : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> fpsText;

    void Awake() override;
    void Update() override;
    float smoothedDeltaTime() const { return deltaTime; }

  private:
    float deltaTime = 0.0f;
};

}  // namespace Corvane::Core
