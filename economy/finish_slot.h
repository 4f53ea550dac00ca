#pragma once
// One slot of the finish row: its number, and the hit points it gives each of its capsules.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class MeshRenderer;
class TextMesh;
}  // namespace platform

namespace Corvane {

class FinishCapsule;

class FinishSlot : public platform::Behaviour {
  public:
    // --- authored ---
    std::vector<platform::Ref<FinishCapsule>> slotList;
    // The slot's number on its floor tile (slotId + 1); optional.
    platform::Ref<platform::TextMesh> slotText;
    // The floor tile, coloured along `tileColors` from the first slot to the last; optional.
    platform::Ref<platform::MeshRenderer> tile;
    std::vector<glm::vec4> tileColors;

    int slotId = 0;

    // Numbers the slot, puts the high-score marker here when this is the stored best slot, and
    // gives every capsule `slotValue` hit points.
    void SetDefaultSystem(int slotValue, int index);
    int slotVal() const { return slotVal_; }

  private:
    int slotVal_ = 0;
};

}  // namespace Corvane
