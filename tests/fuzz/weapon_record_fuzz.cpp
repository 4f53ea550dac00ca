// A weapon record's text (Data/<weapon>.json): a checked record or an error naming the source.
#include <cstdlib>

#include "combat/gun_data.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    using Corvane::Tools::SP_Guns::GunData;
    std::string error;
    const std::optional<GunData> gun = GunData::FromText(fuzz::Text(data, size), "AK47.json", error);
    // Exactly one of the two: a record, or a reason naming the file.
    if (gun.has_value() == !error.empty()) std::abort();
    if (!gun && error.find("AK47.json") == std::string::npos) std::abort();
    return 0;
}
