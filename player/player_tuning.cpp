/*
 * Loads the tuning record in stages, each passing its failure up through the error string: Load
 * fetches the text, FromText parses it over a default-built record, and Fault checks the result.
 * Because the check comes last, it covers defaults and file values together. BoundsForGuns relies
 * on the non-empty, ordered bounds that this check ensures.
 */
#include "player/player_tuning.h"

#include "platform/io/json_codec.h"

#include <fmt/format.h>

#include "platform/io/resources.h"

namespace Corvane::Tools::States {
namespace {

constexpr const char* kResourcePath = "Data/Player";

// The first value that would stall or break the run, as "<member>: expected ...".
std::string Fault(const PlayerTuning& t) {
    // Written as a negated comparison so that NaN, which fails any ordering test, is rejected too.
    // The same form guards the bounds and push backs below.
    if (!(t.moveSpeed > 0.0f)) return "moveSpeed: expected a number above 0";
    if (!(t.sensitivity > 0.0f)) return "sensitivity: expected a number above 0";
    if (t.steerBounds.empty()) return "steerBounds: expected the bounds for one gun at least";
    for (size_t i = 0; i < t.steerBounds.size(); ++i)
        if (!(t.steerBounds[i].min <= t.steerBounds[i].max))
            return fmt::format("steerBounds[{}]: expected min not above max", i);
    const std::pair<const char*, const PushBackTuning*> pushes[] = {{"obstaclePushBack", &t.obstaclePushBack},
                                                                    {"blockPushBack", &t.blockPushBack},
                                                                    {"enemyPushBack", &t.enemyPushBack}};
    for (const auto& [name, push] : pushes)
        if (!(push->distance >= 0.0f && push->seconds >= 0.0f))
            return fmt::format("{}: expected a distance and seconds of at least 0", name);
    return {};
}

}  // namespace

std::optional<SteerBounds> PlayerTuning::BoundsForGuns(int guns) const {
    // Rules out 0 before the subtraction below, which would wrap to a huge index. With the default
    // list, 3 guns read entry 2, {-2.35, 2.3}, and 6 guns get nothing.
    if (guns < 1 || static_cast<size_t>(guns) > steerBounds.size()) return std::nullopt;
    return steerBounds[static_cast<size_t>(guns - 1)];
}

std::optional<PlayerTuning> PlayerTuning::FromText(std::string_view json, std::string_view source,
                                                   std::string& error) {
    PlayerTuning tuning;
    if (platform::JsonResult result = platform::FromJsonOverwrite(json, tuning); !result) {
        error = fmt::format("{}: {}", source, result.error());
        return std::nullopt;
    }
    if (const std::string fault = Fault(tuning); !fault.empty()) {
        error = fmt::format("{}: {}", source, fault);
        // The half-good record is dropped whole; callers do not receive one that failed a check.
        return std::nullopt;
    }
    return tuning;
}

std::optional<PlayerTuning> PlayerTuning::Load(const platform::Resources& resources, std::string& error) {
    const std::optional<platform::DataText> file = platform::ReadDataText(resources, kResourcePath, error);
    if (!file) return std::nullopt;
    return FromText(file->text, file->source, error);
}

}  // namespace Corvane::Tools::States
