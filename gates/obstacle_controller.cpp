#include "gates/obstacle_controller.h"

#include "platform/core/transform.h"
#include "platform/motion/tweens.h"

namespace Corvane {
namespace {

// Full turns by `euler` from wherever the part stands, forever: each turn ends where it began,
// so the spin never jumps. A saw blade's own axis is its local z.
void Spin(platform::Transform* t, const glm::vec3& euler) {
    if (!t) return;
    platform::Tweens::LocalRotate(*t, euler, ObstacleController::kSpinSeconds,
                                  platform::RotateMode::FastBeyond360)
        .SetEase(platform::Ease::Linear)
        .SetRelative()
        .SetLoops(-1, platform::LoopType::Restart);
}

}  // namespace

void ObstacleController::Start() {
    platform::Transform* saw = sawTR.get();
    platform::Transform* cylinder = cylindirTR.get();
    switch (Data.Type) {
        case ObstacleType::SYLINDIR:
            Spin(cylinder, {0.0f, 360.0f, 0.0f});
            break;
        case ObstacleType::SAW:
            Spin(saw, {0.0f, 0.0f, -360.0f});
            break;
        case ObstacleType::SAWLINE:
            if (saw) {
                saw->SetLocalPosition({-kSlideReach, 0.0f, 0.0f});
                Spin(saw, {0.0f, 0.0f, -360.0f});
                platform::Tweens::LocalMoveX(*saw, kSlideReach, kSlideSeconds)
                    .SetLoops(-1, platform::LoopType::Yoyo);
            }
            break;
        case ObstacleType::SAWONCYLINDIR:
            Spin(saw, {0.0f, 0.0f, -360.0f});
            Spin(cylinder, {0.0f, 360.0f, 0.0f});
            break;
    }
}

}  // namespace Corvane
