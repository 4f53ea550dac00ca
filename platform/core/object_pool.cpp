#include "platform/core/object_pool.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

namespace {
// Same slack the scene gives its timed calls, so a delay of n frames lands on frame n.
constexpr double kDueSlack = 1e-9;
}  // namespace

ObjectPool::ObjectPool(Scene& scene) : scene_(scene) {}

// Runs while (or after) the scene's objects go away: only Refs are released, nothing is touched.
ObjectPool::~ObjectPool() = default;

GameObject* ObjectPool::Spawn(const std::string& templateName, Transform* parent) {
    return SpawnImpl(templateName, parent, nullptr, nullptr);
}

GameObject* ObjectPool::Spawn(const std::string& templateName, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    return SpawnImpl(templateName, parent, &position, &rotation);
}

GameObject* ObjectPool::SpawnImpl(const std::string& templateName, Transform* parent,
                                  const glm::vec3* position, const glm::quat* rotation) {
    ProcessDue();
    TemplateInfo& info = templates_[templateName];

    // A parent-relative spawn needs the template's own local pose; until a fresh instance has shown
    // it (every earlier one was placed at a world pose), make a fresh one rather than guess.
    GameObject* reused = (position || info.knowsLocalPose) ? TakeFree(info) : nullptr;
    if (reused) {
        Ref<GameObject> ref(reused);
        const uint64_t id = reused->GetInstanceID();
        Transform& t = reused->transform();
        t.SetParent(parent, false);
        if (position) {
            // Mirrors Scene::Instantiate: the template's local scale, then the world pose.
            t.SetLocalScale(info.localScale);
            t.SetPosition(*position);
            t.SetRotation(*rotation);
        } else {
            t.SetLocalPosition(info.localPosition);
            t.SetLocalRotation(info.localRotation);
            t.SetLocalScale(info.localScale);
        }
        instances_[id].despawned = false;
        reused->SetActive(true);
        return ref.get();
    }

    GameObject* fresh = position ? scene_.Instantiate(templateName, *position, *rotation, parent)
                                 : scene_.Instantiate(templateName, parent);
    if (!fresh) return nullptr;
    const Transform& t = fresh->transform();
    if (!position && !info.knowsLocalPose) {
        info.localPosition = t.localPosition();
        info.localRotation = t.localRotation();
        info.knowsLocalPose = true;
    }
    if (!info.knowsScale) {
        info.localScale = t.localScale();
        info.knowsScale = true;
    }
    Track(*fresh, templateName);
    return fresh;
}

GameObject* ObjectPool::TakeFree(TemplateInfo& info) {
    while (!info.free.empty()) {
        const uint64_t id = info.free.back();
        info.free.pop_back();
        auto it = instances_.find(id);
        if (it == instances_.end()) continue;
        if (!it->second.object) {
            instances_.erase(it);
            continue;
        }
        if (!it->second.despawned) continue;  // stale entry
        return it->second.object.get();
    }
    return nullptr;
}

void ObjectPool::Track(GameObject& object, const std::string& templateName) {
    instances_[object.GetInstanceID()] = Instance{Ref<GameObject>(object), templateName, false};
}

void ObjectPool::Despawn(GameObject& object, float delay) {
    if (object.IsDestroyed()) return;
    Ref<GameObject> ref(object);
    ProcessDue();
    if (!ref) return;

    const uint64_t id = object.GetInstanceID();
    auto it = instances_.find(id);
    if (it == instances_.end() || !it->second.object) {
        Log::Warning("object pool: \"{}\" was not spawned by the pool; destroying it", object.name());
        scene_.Destroy(object, std::max(0.0f, delay));
        return;
    }
    if (it->second.despawned) return;

    if (delay > 0.0f) {
        const double due = scene_.time().time + delay;
        for (PendingDespawn& p : pending_) {
            if (p.id == id) {
                p.dueTime = std::min(p.dueTime, due);
                return;
            }
        }
        pending_.push_back({ref, id, due});
        return;
    }
    DespawnNow(object, it->second);
}

void ObjectPool::DespawnNow(GameObject& object, Instance& instance) {
    const uint64_t id = object.GetInstanceID();
    const std::string templateName = instance.templateName;
    // Marked first, so that a Despawn from inside OnDisable finds it already done.
    instance.despawned = true;
    std::erase_if(pending_, [id](const PendingDespawn& p) { return p.id == id; });

    Ref<GameObject> ref(object);
    object.SetActive(false);
    if (!ref) return;  // its OnDisable destroyed it
    // Out of the level tree, so that clearing the level leaves the kept instance alone.
    object.transform().SetParent(&Root(), false);
    templates_[templateName].free.push_back(id);
}

void ObjectPool::Update() {
    ProcessDue();
    Prune();
}

void ObjectPool::ProcessDue() {
    if (pending_.empty()) return;
    const double now = scene_.time().time;
    std::vector<PendingDespawn> due;
    std::vector<PendingDespawn> waiting;
    for (PendingDespawn& p : pending_) {
        if (!p.object) continue;  // destroyed meanwhile: nothing left to despawn
        (now < p.dueTime - kDueSlack ? waiting : due).push_back(std::move(p));
    }
    pending_ = std::move(waiting);
    // Oldest first, so that despawn callbacks see the order in which the delays ran out.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingDespawn& a, const PendingDespawn& b) { return a.dueTime < b.dueTime; });
    for (PendingDespawn& p : due) {
        GameObject* object = p.object.get();
        if (!object) continue;
        auto it = instances_.find(p.id);
        if (it == instances_.end() || it->second.despawned) continue;
        DespawnNow(*object, it->second);
    }
}

void ObjectPool::Prune() {
    std::erase_if(instances_, [](const auto& entry) { return !entry.second.object; });
    for (auto& [name, info] : templates_)
        std::erase_if(info.free, [this](uint64_t id) { return !instances_.contains(id); });
}

Transform& ObjectPool::Root() {
    if (!root_) {
        GameObject& root = scene_.CreateGameObject("ObjectPool");
        root.SetActive(false);
        root_ = Ref<GameObject>(root);
    }
    return root_->transform();
}

int ObjectPool::spawnedCount(const std::string& templateName) const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const auto& entry) {
        return entry.second.object && !entry.second.despawned && entry.second.templateName == templateName;
    }));
}

int ObjectPool::despawnedCount(const std::string& templateName) const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const auto& entry) {
        return entry.second.object && entry.second.despawned && entry.second.templateName == templateName;
    }));
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    auto it = instances_.find(object.GetInstanceID());
    return it != instances_.end() && it->second.object && !it->second.despawned;
}

}  // namespace platform
