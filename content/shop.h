#pragma once
// The upgrade shop on the start screen: one button per upgrade record of the assets ("Height",
// "Range", "Income", "FireRate"), each with an icon drawn in code. A purchase applies to the
// runner at once.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Resources;
class Transform;
}  // namespace platform

namespace Corvane::Tools::UpgradeSystem {
struct UpgradeData;
}

namespace content {

// Reads the four upgrade records of "Data/Upgrade<Name>" and draws their icons; a record that
// can't be used is logged and left out, and its fault added to `faults`.
std::vector<std::shared_ptr<const Corvane::Tools::UpgradeSystem::UpgradeData>> ReadUpgradeRecords(
    const platform::Resources& resources, std::vector<std::string>& faults);

// Fills the start screen's upgrade group with a button for each upgrade record of its scene
// (SceneRecords).
void BuildShop(platform::Transform& group);

}  // namespace content
