/*
 * Free functions that hand queries and settings to the given scene's PhysicsWorld, looked up
 * through PhysicsWorld::Of on each call. Nothing is kept here between calls and arguments pass
 * through unchanged, so range limits and filtering are up to the world.
 */
#include "platform/physics/physics.h"

namespace platform::Physics {

bool SphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction,
                float maxDistance, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(scene).SphereCast(origin, radius, direction, maxDistance, hit, layerMask,
                                              triggers);
}

std::vector<RaycastHit> SphereCastAll(Scene& scene, const glm::vec3& origin, float radius,
                                      const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(scene).SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

bool Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Origin and direction share a type, so swapping them would still compile; keep the declared
    // order.
    return PhysicsWorld::Of(scene).Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(scene).RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(Scene& scene, const glm::vec3& center, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    // The result holds raw pointers, so use it before anything can destroy those colliders.
    return PhysicsWorld::Of(scene).OverlapSphere(center, radius, layerMask, triggers);
}

glm::vec3 Gravity(Scene& scene) {
    // Gravity is a setting of the scene's own world, so two scenes can differ; the caller gets a
    // copy.
    return PhysicsWorld::Of(scene).gravity();
}
void SetGravity(Scene& scene, const glm::vec3& gravity) {
    PhysicsWorld::Of(scene).SetGravity(gravity);
}
void SyncTransforms(Scene& scene) {
    PhysicsWorld::Of(scene).SyncTransforms();
}

}  // namespace platform::Physics
