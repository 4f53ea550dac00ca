/*
 * Turns JSON text into an upgrade record and gives out its price and value lists. Load fetches the
 * text and passes it to FromText, which returns a record only after it has parsed and passed the
 * checks. Both list methods go through RemoteList, but each decides for itself, so prices can be
 * remote while values are the authored ones.
 */
#include "economy/upgrade_data.h"

#include <fmt/format.h>

#include "core/remote_lists.h"
#include "platform/io/json_codec.h"
#include "platform/io/remote_config.h"
#include "platform/io/resources.h"

namespace Corvane::Tools::UpgradeSystem {
namespace {

// The remote list under `key`, or nothing when there is no text, a piece is empty or not a
// number, or it has fewer entries than the authored levels.
std::optional<std::vector<double>> RemoteList(const platform::RemoteConfig* remote, const std::string& key,
                                              bool integers, size_t levels) {
    if (!remote || !remote->Has(key)) return std::nullopt;
    std::vector<double> values;
    std::string error;
    if (!Core::RemoteLists::Parse(remote->GetString(key, ""), integers, values, error)) return std::nullopt;
    // A longer list is kept whole. A shorter one is dropped entirely, never topped up: 3 remote
    // prices for 5 levels give the 5 authored prices.
    if (values.size() < levels) return std::nullopt;
    return values;
}

}  // namespace

std::vector<int32_t> UpgradeData::PricesPerLevel(const platform::RemoteConfig* remote) const {
    std::vector<int32_t> out;
    // Asks for integers, since prices are whole amounts; the values below may have fractions.
    if (auto list = RemoteList(remote, pricesRemoteKey, true, defaultUpgradeData.size())) {
        for (double v : *list)
            out.push_back(static_cast<int32_t>(v));
        return out;
    }
    for (const UpgradeLevel& level : defaultUpgradeData)
        out.push_back(level.Price);
    return out;
}

std::vector<float> UpgradeData::ValuesPerLevel(const platform::RemoteConfig* remote) const {
    std::vector<float> out;
    if (auto list = RemoteList(remote, valuesRemoteKey, false, defaultUpgradeData.size())) {
        for (double v : *list)
            out.push_back(static_cast<float>(v));
        return out;
    }
    for (const UpgradeLevel& level : defaultUpgradeData)
        out.push_back(level.Value);
    return out;
}

std::optional<UpgradeData> UpgradeData::FromText(std::string_view json, std::string_view source,
                                                 std::string& error) {
    UpgradeData data;
    if (platform::JsonResult result = platform::FromJsonOverwrite(json, data); !result) {
        error = fmt::format("{}: {}", source, result.error());
        return std::nullopt;
    }
    const char* fault = nullptr;
    if (data.UpgradeName.empty())
        fault = "UpgradeName: expected the upgrade's name";
    else if (data.defaultUpgradeData.empty())
        fault = "defaultUpgradeData: expected at least one level";
    // Skipped once a fault is set, so the error names the first one found. A price of 0 passes; a
    // negative one would raise the purse, because LevelUp subtracts it.
    for (size_t i = 0; !fault && i < data.defaultUpgradeData.size(); ++i)
        if (data.defaultUpgradeData[i].Price < 0) {
            error =
                fmt::format("{}: defaultUpgradeData[{}].Price: expected a price of at least 0", source, i);
            return std::nullopt;
        }
    if (fault) {
        error = fmt::format("{}: {}", source, fault);
        return std::nullopt;
    }
    return data;
}

std::optional<UpgradeData> UpgradeData::Load(const platform::Resources& resources, std::string_view name,
                                             std::string& error) {
    const std::string path = fmt::format("Data/{}", name);
    const std::optional<platform::DataText> file = platform::ReadDataText(resources, path, error);
    // The reader was given `error` to fill, so nothing is added to it here.
    if (!file) return std::nullopt;
    return FromText(file->text, file->source, error);
}

}  // namespace Corvane::Tools::UpgradeSystem
