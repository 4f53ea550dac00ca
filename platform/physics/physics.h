#pragma once
// 3D physics for game code: bodies, colliders, contacts and queries.
//
//   auto& rb = go.AddComponent<Rigidbody>();
//   go.AddComponent<SphereCollider>().SetRadius(0.3f);
//   RaycastHit hit;
//   if (Physics::SphereCast(scene, pos, 0.3f, dir, speed * dt, hit, 1u << 9)) ...
//
// Queries see every collider where its transform is now (moved objects are synchronised first).
// Casts skip the colliders their start overlaps (the ray's origin lies inside, or the sphere at
// the origin overlaps them by more than 0.001): as with the common engines, a cast reports what
// it runs into; OverlapSphere finds what is already there. Casts are continuous: a fast, small
// sphere cast over a step never passes through a thin collider in its way. Triggers are hit
// unless the query says otherwise. Layer masks: bit n set means layer n is hit.
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform::Physics {

// The nearest collider the sphere runs into within maxDistance along direction (which need not
// be unit length; a zero direction hits nothing).
bool SphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction,
                float maxDistance, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider the sphere runs into, nearest first.
std::vector<RaycastHit> SphereCastAll(Scene& scene, const glm::vec3& origin, float radius,
                                      const glm::vec3& direction, float maxDistance = kInfiniteDistance,
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

bool Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, uint32_t layerMask = kAllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider that touches or overlaps the sphere, in creation order.
std::vector<Collider*> OverlapSphere(Scene& scene, const glm::vec3& center, float radius,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

glm::vec3 Gravity(Scene& scene);
void SetGravity(Scene& scene, const glm::vec3& gravity);
// Brings the world up to date with moved transforms (queries do this themselves).
void SyncTransforms(Scene& scene);

}  // namespace platform::Physics
