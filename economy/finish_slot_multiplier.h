#pragma once
// The finish row: 27 slots one behind the other along the track, built at start, whose capsules
// hold more hit points slot by slot. The high-score marker stands at the best slot reached so far.
#include <array>
#include <string>
#include <vector>

#include "core/names.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Transform;
}

namespace Corvane {

class FinishSlot;

class FinishSlotMultiplier : public platform::Behaviour {
  public:
    static constexpr int kSlotCount = 27;

    // The row created last.
    static inline platform::Ref<FinishSlotMultiplier> instance;

    // --- authored ---
    std::string finishSlotParentPrefab = Core::Templates::FinishSlot;  // template of one slot
    platform::Ref<platform::Transform> targetTR;
    platform::Ref<platform::Transform> highScoreTable;

    // The slots built at start, slot 0 first.
    std::vector<platform::Ref<FinishSlot>> slots;
    // The slot where the player stopped; -1 until then.
    int stopSlot = -1;
    // Whether that stop beat the stored best slot.
    bool newHighScore = false;

    // The hit points of each slot's capsules: 2, 12, 22, … growing by the row's steps.
    static std::array<int, kSlotCount> SlotValues();
    // The local z of slot `index` along the row.
    static float SlotZ(int index) { return 5.0f * static_cast<float>(index) + 3.0f; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Corvane
