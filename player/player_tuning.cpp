/*
 * Reads the player's tuning from a JSON resource and returns it only if its numbers pass the range
 * checks. Load fetches the text and hands it to FromText, which parses it over a default
 * PlayerTuning and runs Fault on the result. A failure at any step gives nullopt, so a caller
 * never receives a half-valid tuning.
 */
#include "player/player_tuning.h"

#include "platform/io/json_codec.h"

#include <fmt/format.h>

#include "platform/io/resources.h"

namespace Corvane::Tools::States {
namespace {

constexpr const char* kResourcePath = "Data/Player";

// Ranges wide enough for any feel a designer may want, and narrow enough that no run goes where
// a float cannot follow it (a speed of 3e38 makes the runner's place NaN).
constexpr float kMaxSpeed = 100.0f;        // units per second
constexpr float kMaxSensitivity = 100.0f;  // units per pixel per second
constexpr float kMaxSteer = 10.0f;         // local x either side of the track's middle
constexpr float kMaxPushDistance = 50.0f;
// Limits both the push-back time and the camera damping.
constexpr float kMaxSeconds = 10.0f;
constexpr float kMaxCameraOffset = 100.0f;

bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;  // false for NaN
}

// The first value that would stall or break the run, as "<member>: expected ...".
std::string Fault(const PlayerTuning& t) {
    // Written as a negated range so that NaN, for which each comparison is false, is rejected too.
    if (!(t.moveSpeed > 0.0f && t.moveSpeed <= kMaxSpeed))
        return fmt::format("moveSpeed: expected a number above 0, at most {:g}", kMaxSpeed);
    if (!(t.sensitivity > 0.0f && t.sensitivity <= kMaxSensitivity))
        return fmt::format("sensitivity: expected a number above 0, at most {:g}", kMaxSensitivity);
    // BoundsForGuns(1) reads the first entry, so an empty list would leave even a single gun
    // without bounds.
    if (t.steerBounds.empty()) return "steerBounds: expected the bounds for one gun at least";
    for (size_t i = 0; i < t.steerBounds.size(); ++i) {
        const SteerBounds& b = t.steerBounds[i];
        if (!Within(b.min, -kMaxSteer, kMaxSteer) || !Within(b.max, -kMaxSteer, kMaxSteer))
            return fmt::format("steerBounds[{}]: expected min and max within -{:g} … {:g}", i, kMaxSteer,
                               kMaxSteer);
        // Equal bounds pass; they pin the player to one x.
        if (!(b.min <= b.max)) return fmt::format("steerBounds[{}]: expected min not above max", i);
    }
    const std::pair<const char*, const PushBackTuning*> pushes[] = {{"obstaclePushBack", &t.obstaclePushBack},
                                                                    {"blockPushBack", &t.blockPushBack},
                                                                    {"enemyPushBack", &t.enemyPushBack}};
    // Zero is accepted for both distance and seconds.
    for (const auto& [name, push] : pushes)
        if (!Within(push->distance, 0.0f, kMaxPushDistance) || !Within(push->seconds, 0.0f, kMaxSeconds))
            return fmt::format("{}: expected a distance of 0 … {:g} and seconds of 0 … {:g}", name,
                               kMaxPushDistance, kMaxSeconds);
    const std::pair<const char*, glm::vec3> offsets[] = {{"camera.followOffset", t.camera.followOffset},
                                                         {"camera.lookAtOffset", t.camera.lookAtOffset}};
    // The axis is named by its letter: a followOffset whose y is 150 yields
    // "camera.followOffset.y: expected a number within -100 … 100".
    for (const auto& [name, v] : offsets)
        for (int axis = 0; axis < 3; ++axis)
            if (!Within(v[axis], -kMaxCameraOffset, kMaxCameraOffset))
                return fmt::format("{}.{}: expected a number within -{:g} … {:g}", name, "xyz"[axis],
                                   kMaxCameraOffset, kMaxCameraOffset);
    for (int axis = 0; axis < 3; ++axis)
        if (!Within(t.camera.damping[axis], 0.0f, kMaxSeconds))
            return fmt::format("camera.damping.{}: expected seconds of 0 … {:g}", "xyz"[axis], kMaxSeconds);
    // The empty string means no fault; FromText tests for exactly that.
    return {};
}

}  // namespace

// Entry 0 holds the bounds for one gun. With three entries, 3 guns read entry 2 and 4 guns get
// nullopt. The test for less than 1 keeps 0 from indexing before the start of the list.
std::optional<SteerBounds> PlayerTuning::BoundsForGuns(int guns) const {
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
    // Checks the merged result, so default values go through the same limits as those from the
    // text. Only the first fault is reported, prefixed with the source.
    if (const std::string fault = Fault(tuning); !fault.empty()) {
        error = fmt::format("{}: {}", source, fault);
        return std::nullopt;
    }
    return tuning;
}

std::optional<PlayerTuning> PlayerTuning::Load(const platform::Resources& resources, std::string& error) {
    const std::optional<platform::DataText> file = platform::ReadDataText(resources, kResourcePath, error);
    if (!file) return std::nullopt;
    // The source travels along so that parse and range errors name where the text came from.
    return FromText(file->text, file->source, error);
}

}  // namespace Corvane::Tools::States
