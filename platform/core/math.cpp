/*
 * Converts between Euler angles and quaternions, and steps, compares and wraps values without
 * keeping any state. Angles come in and go out in degrees; radians are used only inside. Wrap360
 * brings angles into one turn for both QuatToEuler and DeltaAngle.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod keeps the sign, so -30 becomes 330 above. A tiny negative such as -1e-9 gives exactly
    // 360 after rounding, and this brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // Rotation matrix of qy * qx * qz: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Row 1, column 2 is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Beyond about 89 degrees of x, cos(x) is too small for these atan2 calls to separate y from
    // z.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentityRotation;
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any perpendicular right vector.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs. Rounding could push the dot product above 1,
    // where acos gives NaN.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist < 1e-9f) return target;
    return current + d / dist * maxDistance;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the difference 340 becomes -20 below; from 350 to 10, -340 wraps to 20.
    float d = Wrap360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    // The tolerance is relative above magnitude 1 and a fixed 1e-6 below it, so values near zero
    // can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

}  // namespace platform
