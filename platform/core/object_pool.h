#pragma once
// Reuses template instances: Spawn hands out a despawned instance of the same template when one
// is kept (re-parented, its pose reset, re-activated), else instantiates a fresh one; Despawn
// deactivates an instance and keeps it under a hidden, inactive root until it is spawned again.
//
// Reused instances get OnEnable/OnDisable again but never a second Awake or Start. Everything is
// held by Ref: an instance destroyed by anyone (a level clear destroying its parent, a scene load)
// is dropped quietly and never handed out again.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class GameObject;
class Scene;
class Transform;

class ObjectPool {
  public:
    explicit ObjectPool(Scene& scene);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Under `parent` with the template's local pose, as Scene::Instantiate(name, parent) places it.
    // Null (with a warning) when no template has that name.
    GameObject* Spawn(const std::string& templateName, Transform* parent = nullptr);
    // At a world pose under `parent`, as Scene::Instantiate(name, position, rotation, parent).
    GameObject* Spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);

    // Deactivates the instance now, or after `delay` seconds of game time, and keeps it for reuse.
    // An object the pool did not spawn is destroyed instead, with a warning. Despawning an instance
    // that is already despawned does nothing; of two delayed despawns the earlier one counts.
    void Despawn(GameObject& object, float delay = 0.0f);

    // Carries out delayed despawns that are due and forgets destroyed instances (once per frame).
    void Update();

    // Instances of the template handed out and not yet despawned.
    int spawnedCount(const std::string& templateName) const;
    // Instances of the template kept for reuse.
    int despawnedCount(const std::string& templateName) const;
    // True for an instance this pool handed out that has not been despawned since.
    bool IsSpawned(const GameObject& object) const;

  private:
    struct Instance {
        Ref<GameObject> object;
        std::string templateName;
        bool despawned = false;
    };
    // The root pose a fresh instance of the template has, learned from the first one made.
    struct TemplateInfo {
        std::vector<uint64_t> free;  // despawned instance ids, most recent last
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        bool knowsLocalPose = false;  // position and rotation (only a parent-relative spawn shows them)
        bool knowsScale = false;
    };
    struct PendingDespawn {
        Ref<GameObject> object;
        uint64_t id;
        double dueTime;
    };

    GameObject* SpawnImpl(const std::string& templateName, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation);
    GameObject* TakeFree(TemplateInfo& info);
    void Track(GameObject& object, const std::string& templateName);
    void DespawnNow(GameObject& object, Instance& instance);
    void ProcessDue();
    void Prune();
    Transform& Root();

    Scene& scene_;
    Ref<GameObject> root_;
    std::unordered_map<uint64_t, Instance> instances_;
    std::unordered_map<std::string, TemplateInfo> templates_;
    std::vector<PendingDespawn> pending_;
};

}  // namespace platform
