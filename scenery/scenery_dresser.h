#pragma once
// Dresses the scenery that was built once for every level in a level's own look: the sky the
// background manager drives, the fog, the land, the distant shapes, the clouds and the pillars
// the generators have placed.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "scenery/scenery_look.h"

namespace platform {
class GameObject;
class MeshRenderer;
}  // namespace platform

namespace Corvane {
class PillarGenerator;
}

namespace Quenmark::CORE {

class BackgroundManager;

class SceneryDresser : public platform::Behaviour {
  public:
    // Authored: the pieces it dresses.
    platform::Ref<BackgroundManager> background;
    platform::Ref<platform::MeshRenderer> land;
    // The distant shapes in the near tone and in the far one.
    std::vector<platform::Ref<platform::MeshRenderer>> distantNear;
    std::vector<platform::Ref<platform::MeshRenderer>> distantFar;
    std::vector<platform::Ref<platform::GameObject>> clouds;
    std::vector<platform::Ref<Corvane::PillarGenerator>> pillars;

    // Applies `look` to the pieces there are now: pillars are dressed once their generators
    // have placed them, so dress after the generators' start.
    void Dress(const SceneryLook& look);
    // The look last applied.
    const SceneryLook& look() const { return look_; }

  private:
    SceneryLook look_;
};

}  // namespace Quenmark::CORE
