/*
 * Builds the finish row from a template at start and holds the level's results for the capsules to
 * fill in. Awake publishes the instance before Start creates the slots, which look it up to place
 * the marker.
 */
#include "economy/finish_slot_multiplier.h"

#include "core/core.h"
#include "core/game_data.h"
#include "economy/finish_slot.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace Corvane {
namespace {

// What slot i adds to the hit points of the slot after it.
int Step(int i) {
    // The limits are inclusive: slots 0 to 6 hold 2 to 62 in tens, then Step(6) adds 23 and slot 7
    // holds 85.
    if (i <= 5) return 10;
    if (i <= 7) return 23;
    if (i <= 9) return 43;
    if (i <= 12) return 83;
    if (i <= 15) return 173;
    if (i <= 20) return 323;
    if (i <= 23) return 823;
    return 1523;
}

}  // namespace

std::array<int, FinishSlotMultiplier::kSlotCount> FinishSlotMultiplier::SlotValues() {
    std::array<int, kSlotCount> values{};
    int v = 2;
    for (int i = 0; i < kSlotCount; ++i) {
        values[static_cast<size_t>(i)] = v;
        v += Step(i);
    }
    return values;
}

void FinishSlotMultiplier::Awake() {
    instance = this;
}

void FinishSlotMultiplier::OnDestroy() {
    // A newer row may have taken over the reference, so only its own is cleared.
    if (instance.get() == this) instance.reset();
}

void FinishSlotMultiplier::Start() {
    if (platform::Transform* target = targetTR.get()) target->SetLocalPosition(glm::vec3(0.0f));
    const std::array<int, kSlotCount> values = SlotValues();
    slots.clear();
    for (int i = 0; i < kSlotCount; ++i) {
        platform::GameObject* slot = scene().Instantiate(finishSlotParentPrefab, &transform());
        if (!slot) break;
        // Placed before SetDefaultSystem, which copies this z to the marker: 3 for slot 0, 8 for
        // slot 1.
        slot->transform().SetLocalPosition({0.0f, 0.0f, SlotZ(i)});
        if (auto* finishSlot = slot->GetComponent<FinishSlot>()) {
            finishSlot->SetDefaultSystem(values[static_cast<size_t>(i)], i);
            slots.emplace_back(finishSlot);
        }
    }
    const Core::GameData* data = Core::CORE::Data.get();
    // Without game data, or before a level above 0 is stored, the marker stays hidden.
    if (highScoreTable && (!data || data->LastLevel() <= 0)) highScoreTable->gameObject().SetActive(false);
}

}  // namespace Corvane
