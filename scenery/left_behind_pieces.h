#pragma once
// Track pieces the runner has left for good (a stretch of ground or a conveyor replaced at a
// stair machine). Each is returned to the object pool, or destroyed when the pool did not make
// it, once all of it lies behind the main camera, so a long level of climbs keeps the scene small.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

namespace Corvane {

class LeftBehindPieces : public platform::Behaviour {
  public:
    // How far behind the camera a piece's far end must be before it goes.
    float margin = 2.0f;

    // Hands over a piece no one refers to any more.
    void Add(platform::GameObject& piece);
    int count() const { return static_cast<int>(pieces_.size()); }

    void LateUpdate() override;

  private:
    std::vector<platform::Ref<platform::GameObject>> pieces_;
};

}  // namespace Corvane
