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

// The four upgrade records of "Data/Upgrade<Name>", read once per assets folder; a record that
// can't be used is left out (and its fault kept for UpgradeDataError).
const std::vector<std::shared_ptr<const Corvane::Tools::UpgradeSystem::UpgradeData>>& UpgradeRecordsFor(
    const platform::Resources* resources);

// The last fault met reading an upgrade record, empty when every read succeeded.
const std::string& UpgradeDataError();

// Fills the start screen's upgrade group with the shop's buttons.
void BuildShop(platform::Transform& group);

}  // namespace content
