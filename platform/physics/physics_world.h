#pragma once
// The 3D physics world of a scene: steps bodies, reports contacts, answers queries.
//
// Created the first time a collider, a body or a query needs it (PhysicsWorld::Of), on the
// backend the scene's services make (Services::physics; see physics_backend.h). Each fixed
// step, after every FixedUpdate: static colliders and kinematic bodies take their transforms'
// poses, the world advances by the fixed step (gravity (0, -9.81, 0)), dynamic bodies write
// their poses to their transforms, then contacts are delivered.
//
// Contacts, per pair of colliders:
// - A trigger pair has at least one trigger and at least one collider with a Rigidbody (on its
//   object or an ancestor; kinematic counts). A collision pair has two solid colliders and at
//   least one dynamic (non-kinematic) body. Colliders of one body never pair with each other.
// - Enter at the step the pair starts touching (triggers: overlapping or touching; solids: within
//   0.01 of each other), Stay at every later step while it does, Exit at the first step it does
//   not. Contacts are found for the poses the step began with, the ones FixedUpdate left.
// - Each side's call goes to every Behaviour on its collider's object and, when different, on its
//   body's object, as long as that object is active (disabled behaviours included). Order of a
//   step: every Exit, then every Enter, then every Stay; pairs in creation order.
// - A collider leaving the world (disabled, its object deactivated or destroyed) ends its pairs
//   at once: Exit is delivered on the spot to both sides, each side only if its object is still
//   active at that moment. So the survivor always hears Exit; the leaving side hears it when its
//   collider alone was disabled or destroyed, or when its object is being destroyed (before its
//   OnDestroy), but not when its object was deactivated. A pair that stops meeting the rules
//   (its body removed, a trigger flag changed) ends at the next step like any other; a changed
//   trigger flag gives an Exit of the old kind, then an Enter of the new.
// - Callbacks may destroy, deactivate, move or add anything: a pair ended by a callback gets its
//   Exit then and no later call of that step; one ended before its Enter was delivered gets
//   neither.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/pair_key.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// Whether a query hits trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// A cast's hit: the collider, the point on its surface, the surface normal there, and how far
// the ray or the sphere's centre travelled to reach it.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    // The body's transform when the collider has one, else the collider's.
    Transform* transform() const;
};

class PhysicsWorld : public SceneModule {
  public:
    explicit PhysicsWorld(std::unique_ptr<PhysicsBackend> backend);
    ~PhysicsWorld() override;

    // The scene's world, made on first use; throws std::logic_error when the scene's services
    // name no physics backend.
    static PhysicsWorld& Of(Scene& scene);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Brings the world up to date with transforms moved since the last step (queries do it).
    void SyncTransforms();

    // Queries; see physics.h.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, uint32_t layerMask,
                                          QueryTriggerInteraction triggers);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);

    // For inspection and tests.
    int bodyCount() const;
    int colliderCount() const;
    // Pairs touching as of the last step.
    int contactCount() const { return static_cast<int>(pairs_.size()); }

    void FixedStep(Scene& scene) override;
    // A behaviour that takes contact calls joins pairs that could give none before.
    void ComponentAttached(Scene& scene, Component& component) override;
    // The scene goes: the backend lets go of everything at once (a level of many overlapping
    // objects would otherwise cost a scan of its pairs per object). Contact calls still reach
    // the objects as they are destroyed.
    void TearingDown(Scene& scene) override;

    // Called by colliders and bodies as they enter and leave the world.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Their settings or shape changed.
    void ColliderChanged(Collider& collider);
    void BodyChanged(Rigidbody& body);

  private:
    struct Pair {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        bool entered = false;   // Enter was delivered, so Exit is owed
        uint64_t seenStep = 0;  // the last step that found it touching
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        PairKey key;
        Pair pair;
        int touch;      // index into touches_, -1 for Exit
        Pair* current;  // Enter and Stay: the pair in the table, there while the event is not ended
        bool done = false;
        bool ended = false;  // a callback ended the pair
    };

    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    // `ended`: Enter and Stay stop once it is set (a callback ended the pair); null for Exit.
    void Deliver(const Pair& pair, Phase phase, int touch, const bool* ended = nullptr);
    void EndPairsOf(const Collider& collider);

    std::unique_ptr<PhysicsBackend> backend_;
    bool queriesHitTriggers_ = true;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    // The keys of pairs_ by collider instance id, made when a collider first leaves after the
    // table changed, so that a level being cleared costs in proportion to its pairs. Keys of
    // pairs already ended may linger.
    std::unordered_map<uint64_t, std::vector<PairKey>> pairsByCollider_;
    bool pairsByColliderCurrent_ = false;
    uint64_t step_ = 0;
    std::vector<Event> events_;  // of the step being delivered
    // The step's new and continuing pairs while its table is updated; kept to reuse their memory.
    std::vector<Event> enters_, stays_;
    bool delivering_ = false;
    std::vector<PhysicsBackend::Touch> touches_;  // of the last step
};

}  // namespace platform
