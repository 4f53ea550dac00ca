#pragma once
// Tints the sky as the camera climbs: the sky material's top and bottom colours are the authored
// colours scaled by a curve of the camera's height (in hundreds of units).
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Material;
class Transform;
}  // namespace platform

namespace Quenmark::CORE {

class BackgroundManager : public platform::Behaviour {
  public:
    // Taken from the main camera at start.
    platform::Ref<platform::Transform> mainCam;
    // Authored: the shared sky material with "_TopColor" and "_BottomColor".
    std::shared_ptr<platform::Material> skybox;
    glm::vec4 topColor{1.0f};
    glm::vec4 bottomColor{1.0f};
    // Strength of the sky colours against camera height / 100; no curve means full strength.
    std::function<float(float)> skySpaceBlend;
    int cloudIndex = 0;

    void Start() override;
    void Update() override;

    // Kept for level set-up; the sky needs nothing placed along the level.
    void SetEnviroment(int levelLength);

    // The clamped curve value for a camera at world height `cameraY`.
    float BlendAt(float cameraY) const;
};

}  // namespace Quenmark::CORE
