#pragma once
// Vector and rotation helpers in the engine's convention: y is up, +z is forward, +x is right,
// and Euler angles are in degrees, applied in the order z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

namespace Vec3 {
inline constexpr glm::vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 back{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 left{-1.0f, 0.0f, 0.0f};
}  // namespace Vec3

inline constexpr glm::quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (z first, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& rotation);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = Vec3::up);
// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b);

float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);

}  // namespace platform
