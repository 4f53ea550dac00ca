#pragma once
// One permanent upgrade of the shop: its name (also the stored key of the bought value), its icon,
// and its levels, each with a price and the value it buys. The price and value lists can be
// replaced through two remote-config keys holding star-separated number lists; whenever a remote
// list can't be used as a whole, the authored levels are. One record per upgrade, read from
// "Data/Upgrade<Name>" in the packaged resources.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_fields.h"

namespace platform {
class RemoteConfig;
class Resources;
class Texture;
}  // namespace platform

namespace Corvane::Tools::UpgradeSystem {

struct UpgradeData {
    struct UpgradeLevel {
        int32_t Price = 0;
        float Value = 0.0f;

        static constexpr auto Fields() {
            return std::make_tuple(platform::Field("Price", &UpgradeLevel::Price),
                                   platform::Field("Value", &UpgradeLevel::Value));
        }
    };

    // The name of the icon the content draws for it.
    std::string Icon;
    std::string UpgradeName = "NAME_OF_UPGRADE";
    std::string pricesRemoteKey = "REMOTE_PRICE";
    std::string valuesRemoteKey = "REMOTE_VALUES";
    // The purchasable levels, in order.
    std::vector<UpgradeLevel> defaultUpgradeData;

    // The drawn icon (not part of the record).
    std::shared_ptr<platform::Texture> iconSprite;

    static constexpr auto Fields() {
        using platform::Field;
        return std::make_tuple(Field("Icon", &UpgradeData::Icon),
                               Field("UpgradeName", &UpgradeData::UpgradeName),
                               Field("pricesRemoteKey", &UpgradeData::pricesRemoteKey),
                               Field("valuesRemoteKey", &UpgradeData::valuesRemoteKey),
                               Field("defaultUpgradeData", &UpgradeData::defaultUpgradeData));
    }

    // Entry i is the price / value of the (i+1)-th purchase. Read anew at every call: the remote
    // list when it parses whole, has an entry for every authored level and every entry in range
    // (prices 0 to a billion, values 0 to 10,000), else the authored one.
    std::vector<int32_t> PricesPerLevel(const platform::RemoteConfig* remote) const;
    std::vector<float> ValuesPerLevel(const platform::RemoteConfig* remote) const;

    // Parses a record and checks it (a name and at least one level). The error names `source`.
    static std::optional<UpgradeData> FromText(std::string_view json, std::string_view source,
                                               std::string& error);
    // Reads "Data/<name>" from the resources; nothing (with the error set) on any fault.
    static std::optional<UpgradeData> Load(const platform::Resources& resources, std::string_view name,
                                           std::string& error);

  private:
    // The remote text last warned about, so that a faulty list is named once, not at every read.
    mutable std::optional<std::string> warnedPrices_;
    mutable std::optional<std::string> warnedValues_;
};

}  // namespace Corvane::Tools::UpgradeSystem
