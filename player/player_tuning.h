#pragma once
// The runner's feel, as the designers tune it: forward speed, drag gain, how far it may steer for
// each number of guns it carries, how far obstacles, blocks and enemies push it back, and where the follow
// camera sits. Read once per assets folder from "Data/Player"; the values below are the ones the
// game plays with when the file leaves a member out.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_fields.h"

namespace platform {
class Resources;
}

namespace Corvane::Tools::States {

// The range of the runner's local x.
struct SteerBounds {
    float min = 0.0f;
    float max = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("min", &SteerBounds::min),
                               platform::Field("max", &SteerBounds::max));
    }
};

// A push back along the track: `distance` units over `seconds`.
struct PushBackTuning {
    float distance = 0.0f;
    float seconds = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("distance", &PushBackTuning::distance),
                               platform::Field("seconds", &PushBackTuning::seconds));
    }
};

struct FollowCameraTuning {
    // From the runner to the camera, and to the point it looks at.
    glm::vec3 followOffset{0.0f, 7.5f, -8.5f};
    glm::vec3 lookAtOffset{0.0f, 0.0f, 9.0f};
    // Seconds to close most of the gap, per axis; 0 follows at once.
    glm::vec3 damping{0.35f, 0.3f, 0.0f};

    static constexpr auto Fields() {
        using platform::Field;
        return std::make_tuple(Field("followOffset", &FollowCameraTuning::followOffset),
                               Field("lookAtOffset", &FollowCameraTuning::lookAtOffset),
                               Field("damping", &FollowCameraTuning::damping));
    }
};

struct PlayerTuning {
    // Units per second along the track.
    float moveSpeed = 8.0f;
    // Per pixel per second of frame: a drag across half a 1080-wide screen moves about 3 units.
    float sensitivity = 0.35f;
    // Entry n: the bounds with n + 1 guns side by side; more guns leave the bounds as they are.
    std::vector<SteerBounds> steerBounds{
        {-2.8f, 2.8f}, {-2.3f, 2.7f}, {-2.35f, 2.3f}, {-1.8f, 2.27f}, {-1.8f, 1.8f}};
    PushBackTuning obstaclePushBack{2.5f, 0.2f};
    PushBackTuning blockPushBack{3.5f, 0.2f};
    PushBackTuning enemyPushBack{2.5f, 0.25f};
    FollowCameraTuning camera;

    static constexpr auto Fields() {
        using platform::Field;
        return std::make_tuple(
            Field("moveSpeed", &PlayerTuning::moveSpeed), Field("sensitivity", &PlayerTuning::sensitivity),
            Field("steerBounds", &PlayerTuning::steerBounds),
            Field("obstaclePushBack", &PlayerTuning::obstaclePushBack),
            Field("blockPushBack", &PlayerTuning::blockPushBack),
            Field("enemyPushBack", &PlayerTuning::enemyPushBack), Field("camera", &PlayerTuning::camera));
    }

    // The bounds for `guns` guns; nothing for fewer than one or more than there are entries.
    std::optional<SteerBounds> BoundsForGuns(int guns) const;

    // Loads JSON text onto the defaults and checks that every value lies in its range (speed and
    // gain above 0 and bounded, steer bounds on the track's scale with min not above max, push
    // backs and camera within reach). The error names `source` and the member.
    static std::optional<PlayerTuning> FromText(std::string_view json, std::string_view source,
                                                std::string& error);
    // Reads "Data/Player" from the resources; nothing (with the error set) on any fault.
    static std::optional<PlayerTuning> Load(const platform::Resources& resources, std::string& error);
};

}  // namespace Corvane::Tools::States
