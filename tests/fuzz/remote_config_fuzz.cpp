// A remote-config file and the progression lists read from it: any file gives values or the
// defaults with a warning; every list the game reads keeps its table's length and range, the
// upgrade shop's prices and values included (a price below 0 once wrapped the purse round).
#include <cstdlib>
#include <memory>

#include "core/remote_lists.h"
#include "economy/upgrade_data.h"
#include "platform/io/remote_config.h"
#include "platform/io/resources.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using Corvane::Tools::UpgradeSystem::UpgradeData;

const std::vector<UpgradeData>& PackagedUpgrades() {
    static const std::vector<UpgradeData> upgrades = [] {
        const platform::Resources resources(RUNSHOT_ASSETS_DIR);
        std::vector<UpgradeData> out;
        for (const char* name : {"UpgradeHeight", "UpgradeRange", "UpgradeIncome", "UpgradeFireRate"}) {
            std::string error;
            if (auto data = UpgradeData::Load(resources, name, error)) out.push_back(std::move(*data));
        }
        if (out.size() != 4) std::abort();
        return out;
    }();
    return upgrades;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    using namespace Corvane::Core;
    const std::filesystem::path file = fuzz::WriteScratch("remote_config.json", fuzz::Text(data, size));
    platform::RemoteConfig remote;
    remote.LoadFile(file);
    remote.GetBool("Debugger", false);
    remote.GetString("RemoteStringExample", "Text from remote");
    for (const RemoteTable& table :
         {RemoteLists::WeaponEvolveHeight, RemoteLists::ExtraHealthElevation,
          RemoteLists::EnemyHealthIncrease, RemoteLists::MoneyIncrease, RemoteLists::WeaponDamageValues}) {
        const std::vector<double> values = RemoteLists::Read(&remote, table);
        if (values.size() < table.minimumCount) std::abort();
        for (double v : values)
            if (!(v >= table.minimum && v <= table.maximum)) std::abort();
        RemoteLists::ReadFloats(&remote, table);
        RemoteLists::ReadInts(&remote, table);
    }
    for (const UpgradeData& upgrade : PackagedUpgrades()) {
        const std::vector<int32_t> prices = upgrade.PricesPerLevel(&remote);
        const std::vector<float> values = upgrade.ValuesPerLevel(&remote);
        if (prices.size() < upgrade.defaultUpgradeData.size() ||
            values.size() < upgrade.defaultUpgradeData.size())
            std::abort();
        for (int32_t price : prices)
            if (price < 0 || price > 1000000000) std::abort();
        for (float value : values)
            if (!(value >= 0.0f && value <= 10000.0f)) std::abort();
    }
    // The list text alone, as a remote value would hold it.
    std::vector<double> out;
    std::string error;
    RemoteLists::Parse(fuzz::Text(data, size), true, out, error);
    RemoteLists::Parse(fuzz::Text(data, size), false, out, error);
    return 0;
}
