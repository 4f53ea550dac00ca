#include "economy/upgrade_data.h"

#include <fmt/format.h>

#include "core/remote_lists.h"
#include "platform/core/log.h"
#include "platform/io/json_codec.h"
#include "platform/io/remote_config.h"
#include "platform/io/resources.h"

namespace Corvane::Tools::UpgradeSystem {
namespace {

// Far beyond anything a designer would tune, and small enough that a purse minus a price and the
// stats a value multiplies stay in range; no upgrade costs or gives less than nothing.
constexpr double kMaximumPrice = 1e9;
constexpr double kMaximumValue = 1e4;

// The remote list under `key`, or nothing when there is none or it can't be used whole: it doesn't
// parse, has fewer entries than the authored levels, or an entry is out of range. A faulty text
// is warned about once, naming the key and the entry.
std::optional<std::vector<double>> RemoteList(const platform::RemoteConfig* remote, const std::string& key,
                                              bool integers, double maximum, size_t levels,
                                              std::optional<std::string>& warned) {
    if (!remote || !remote->Has(key)) return std::nullopt;
    const Core::RemoteTable table{key.c_str(), "", integers, levels, 0.0, maximum};
    const std::string text = remote->GetString(key, "");
    std::vector<double> values;
    if (auto fault = Core::RemoteLists::Fault(text, table, levels, values)) {
        if (warned != text)
            platform::Log::Warning("remote list \"{}\" ignored: {}; using the authored levels", key, *fault);
        warned = text;
        return std::nullopt;
    }
    return values;
}

}  // namespace

std::vector<int32_t> UpgradeData::PricesPerLevel(const platform::RemoteConfig* remote) const {
    std::vector<int32_t> out;
    if (auto list = RemoteList(remote, pricesRemoteKey, true, kMaximumPrice, defaultUpgradeData.size(),
                               warnedPrices_)) {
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
    if (auto list = RemoteList(remote, valuesRemoteKey, false, kMaximumValue, defaultUpgradeData.size(),
                               warnedValues_)) {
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
