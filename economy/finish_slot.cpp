/*
 * Sets up one slot in a single call: label, tile colour, high-score marker and capsule hit points.
 * The row must already have placed the slot and published its instance, because the marker takes
 * its z from the slot's position.
 */
#include "economy/finish_slot.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/names.h"
#include "economy/finish_capsule.h"
#include "economy/finish_slot_multiplier.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/io/settings_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane {

void FinishSlot::SetDefaultSystem(int slotValue, int index) {
    slotId = index;
    slotVal_ = slotValue;
    if (platform::TextMesh* label = slotText.get()) label->text = fmt::format("{}", slotId + 1);
    if (platform::MeshRenderer* floor = tile.get(); floor && !tileColors.empty()) {
        // Spreads the slots evenly over the colours. With 27 slots and 3 colours, slot 20 gives 20
        // / 26 * 2 = 1.54, a mix of 46% colour 1 and 54% colour 2.
        const float f = static_cast<float>(slotId) /
                        static_cast<float>(FinishSlotMultiplier::kSlotCount - 1) *
                        static_cast<float>(tileColors.size() - 1);
        const auto i = std::min(static_cast<size_t>(std::max(f, 0.0f)), tileColors.size() - 1);
        // At the last slot i is already the last colour, so j stays on it instead of running past
        // the end.
        const size_t j = std::min(i + 1, tileColors.size() - 1);
        floor->material().color = glm::mix(tileColors[i], tileColors[j], f - static_cast<float>(i));
    }
    const platform::SettingsStore* settings = scene().services().settings;
    const int best = settings ? Core::ReadSetting(*settings, Core::SettingKeys::HighScore)
                              : Core::SettingKeys::HighScore.defaultValue;
    FinishSlotMultiplier* row = FinishSlotMultiplier::instance.get();
    if (best == slotId && row && row->highScoreTable) {
        platform::Transform& marker = *row->highScoreTable;
        const glm::vec3 p = marker.localPosition();
        // Only z is copied, as a local value, so the marker needs a parent whose z axis agrees
        // with the row's.
        marker.SetLocalPosition({p.x, p.y, transform().localPosition().z});
    }
    for (const platform::Ref<FinishCapsule>& capsule : slotList)
        if (capsule) capsule->SetDefaults(slotVal_);
}

}  // namespace Corvane
