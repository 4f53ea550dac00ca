/*
 * Turns weapon records and layer lists from JSON into checked values. Load builds the resource
 * path, reads the text and hands it to FromText, which parses into a default record and then tests
 * the values. Both return an empty optional on failure, with the reason in the caller's error
 * string, so that string matters only when no record comes back. The JsonCodec at the end converts
 * a LayerMask between its 32 bits and a list of layer numbers.
 */
#include "combat/gun_data.h"

#include <fmt/format.h>

#include "platform/io/resources.h"

namespace Corvane::Tools::SP_Guns {

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    LayerMask mask;
    // Numbers outside 0 to 31 are skipped silently here, whereas the JSON reader rejects them. The
    // test also keeps the shift within the 32-bit width: Of({0, 3, 40}) gives 1 | 8 = 9.
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask.value |= 1u << layer;
    return mask;
}

std::optional<GunData> GunData::FromText(std::string_view json, std::string_view source, std::string& error) {
    GunData data;
    if (platform::JsonResult result = platform::FromJsonOverwrite(json, data); !result) {
        error = fmt::format("{}: {}", source, result.error());
        return std::nullopt;
    }
    // Values that would stall the fire loop or leave a bullet standing are faults of the file.
    const char* fault = nullptr;
    // Written as a negated comparison so that NaN fails too. The chain stops at the first fault,
    // so the error names one field even when several are wrong.
    if (!(data.fireRate > 0.0f))
        fault = "fireRate: expected a number above 0";
    else if (!(data.speed > 0.0f))
        fault = "speed: expected a number above 0";
    else if (data.scanRadius < 0.0f)
        fault = "scanRadius: expected a number of at least 0";
    else if (data.GunPrefab.empty())
        fault = "GunPrefab: expected the name of a model template";
    else if (data.bulletPrefab.empty())
        fault = "bulletPrefab: expected the name of a bullet template";
    if (fault) {
        error = fmt::format("{}: {}", source, fault);
        return std::nullopt;
    }
    return data;
}

std::optional<GunData> GunData::Load(const platform::Resources& resources, std::string_view name,
                                     std::string& error) {
    const std::string path = fmt::format("Data/{}", name);
    const std::optional<platform::DataText> file = platform::ReadDataText(resources, path, error);
    if (!file) return std::nullopt;
    return FromText(file->text, file->source, error);
}

}  // namespace Corvane::Tools::SP_Guns

namespace platform {

void JsonCodec<Corvane::Tools::SP_Guns::LayerMask>::Write(const Corvane::Tools::SP_Guns::LayerMask& mask,
                                                          JsonSlot out) {
    out.SetArray();
    for (int layer = 0; layer < 32; ++layer)
        if (mask.Contains(layer)) WriteJsonValue(layer, out.Append());
}

JsonResult JsonCodec<Corvane::Tools::SP_Guns::LayerMask>::Read(JsonView json,
                                                               Corvane::Tools::SP_Guns::LayerMask& mask,
                                                               const JsonPath& path) {
    if (!json.IsArray()) return JsonTypeError(path, "an array of layer numbers", json);
    // Bits gather in a local, so a bad element leaves the caller's mask untouched. A repeated
    // layer changes nothing: [1, 1, 4] gives 2 | 16 = 18.
    uint32_t value = 0;
    for (std::size_t i = 0; i < json.Size(); ++i) {
        int layer = 0;
        if (JsonResult result = ReadJsonValue(json.At(i), layer, path.Element(i)); !result) return result;
        if (layer < 0 || layer > 31)
            return JsonValueError(path.Element(i), "a layer from 0 to 31", json.At(i));
        value |= 1u << layer;
    }
    mask.value = value;
    return {};
}

}  // namespace platform
