#pragma once
// A scene: owns its objects and runs their frame.
//
// One frame: fixed steps (FixedUpdate, then each module's fixed step, e.g. physics and its
// contacts) -> Start of new behaviours -> Update -> routines and delayed calls -> modules'
// animation (tweens) ->
// LateUpdate -> modules' frame end (UI, render) -> end-of-frame destruction.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/services.h"
#include "platform/core/time.h"

namespace platform {

class ObjectPool;
class Scene;

// An engine system that lives with a scene (physics world, renderer, UI).
class SceneModule {
  public:
    virtual ~SceneModule() = default;
    // Once per fixed step, after every FixedUpdate.
    virtual void FixedStep(Scene&) {}
    // After Update, routines and delayed calls, before LateUpdate: tweens.
    virtual void Animate(Scene&) {}
    // After LateUpdate: draw, lay out, present.
    virtual void FrameEnd(Scene&) {}
    // A component was added to an object of the scene.
    virtual void ComponentAttached(Scene&, Component&) {}
    // When the scene itself goes, before its objects are destroyed: a module may drop what it
    // holds for them at once, rather than as each one leaves.
    virtual void TearingDown(Scene&) {}
    // After the objects of a scene that goes are destroyed.
    virtual void Shutdown(Scene&) {}
};

class Scene {
  public:
    explicit Scene(Services services = {}, uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds the named template's tree under `parent` (keeping the template's local pose), then
    // wakes it. Null, with a warning, when no template has that name.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    // worldSpace: the template's pose is kept as a world pose under the parent.
    GameObject* Instantiate(const std::string& templateName, Transform* parent, bool worldSpace);
    GameObject* Instantiate(const std::string& templateName, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    // Objects made between these two calls wake together when the outermost EndBuild returns,
    // as a template's tree does: every creation call runs after the whole set exists.
    void BeginBuild();
    void EndBuild();

    // At the end of this frame (or `seconds` of game time from now).
    void Destroy(GameObject& object, float seconds = 0.0f);
    void Destroy(Component& component, float seconds = 0.0f);
    // At once: calls OnDisable/OnDestroy now; every Ref reads null on return.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeHit& hit : HitsOf(typeid(T), &IsA<T>))
            if (Counts(hit, includeInactive)) out.push_back(static_cast<T*>(hit.typed));
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeHit& hit : HitsOf(typeid(T), &IsA<T>))
            if (Counts(hit, includeInactive)) return static_cast<T*>(hit.typed);
        return nullptr;
    }
    // First active object with this name.
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    std::vector<GameObject*> RootObjects() const;
    int objectCount() const { return static_cast<int>(objects_.size()); }

    // --- frame ---
    // Runs one frame lasting `unscaledDeltaTime` seconds of real time.
    void Frame(float unscaledDeltaTime);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    ObjectPool& pool() { return *pool_; }
    const Services& services() const { return services_; }

    // Modules are owned by the scene and looked up by type.
    template <typename T, typename... Args>
    T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        modules_.push_back(std::move(m));
        moduleIndex_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    template <typename T>
    T* GetModule() const {
        auto it = moduleIndex_.find(std::type_index(typeid(T)));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The first module that is (or derives from) T: for modules found by an interface they
    // implement rather than by their own type.
    template <typename T>
    T* FindModule() const {
        for (const auto& m : modules_)
            if (T* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Destroys every object now (scene unload).
    void Clear();

    // Called by GameObject/Behaviour; not for game code.
    void OnObjectCreated(GameObject& object);
    void OnRenamed(GameObject& object, const std::string& oldName);
    void OnRetagged(GameObject& object, const std::string& oldTag);
    void OnComponentAttached(Component& component);
    void Wake(Component& component);
    void QueueStart(Behaviour& behaviour);
    bool building() const { return buildDepth_ > 0; }

    // Delayed calls, advanced in the routine phase.
    void ScheduleInvoke(Behaviour& owner, const std::string& methodName, float seconds, float repeatRate);
    void CancelInvokes(const Behaviour& owner, const std::string* methodName);
    bool IsInvoking(const Behaviour& owner, const std::string& methodName) const;

  private:
    // The components of one type in object order, then component order: what FindObjectsOfType
    // walks. Built per queried type at its first query, then kept as components come and go,
    // so a query each frame costs the matches, not a cast of every component in the scene.
    struct TypeHit {
        GameObject* object;
        Component* component;
        void* typed;  // the component as the queried type
    };
    using TypeTest = void* (*)(Component&);
    struct TypeHits {
        TypeTest test;
        uint64_t bit = 0;  // its bit in typeMisses_ (0: one of the types past the 64th, not cached)
        bool valid = false;
        bool holdsGone = false;  // some hits are of destroyed components
        std::vector<TypeHit> hits;
    };
    template <typename T>
    static void* IsA(Component& c) {
        return dynamic_cast<T*>(&c);
    }
    static bool Counts(const TypeHit& hit, bool includeInactive) {
        if (hit.object->IsDestroyed() || !hit.object->awake_ || hit.component->IsDestroyed()) return false;
        return includeInactive || hit.object->activeInHierarchy();
    }
    const std::vector<TypeHit>& HitsOf(std::type_index type, TypeTest test) const;
    // The component as the type of an entry, or null; the misses of its own type are remembered.
    void* TypedAs(const TypeHits& entry, Component& component, uint64_t& misses) const;
    // A component came or went: the lists already built for its types gain or lose it.
    void NoteTypesOf(Component& component);
    void ForgetTypesOf(Component& component);
    // Before destroyed components are freed: their hits leave the lists.
    void DropGoneHits();

    struct PendingInvoke {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string methodName;
        double dueTime;
        float repeatRate;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double dueTime;
    };

    GameObject* BuildTemplate(const std::string& templateName, Transform* parent, bool worldSpace,
                              const glm::vec3* position, const glm::quat* rotation);
    void WakeUnwoken();
    void RunFixedSteps();
    void RunStarts();
    void RunInvokes();
    void ProcessDestroys();
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Unlink(GameObject& object);
    void CompactLists();
    void ForgetBehaviour(Behaviour& behaviour);
    // The objects under one name or tag. A destroyed object stays on its list until the end of
    // the destruction pass (readers skip it), so that destroying many objects of one name costs
    // one sweep of the list instead of one erase each.
    struct NamedObjects {
        std::vector<GameObject*> objects;
        bool holdsGone = false;
    };
    using ObjectIndex = std::unordered_map<std::string, NamedObjects>;
    static void Unlist(ObjectIndex& index, const std::string& key, GameObject& object);
    void MarkGone(ObjectIndex& index, const std::string& key);
    // Sweeps destroyed objects off the lists marked by MarkGone; before their objects are freed.
    void DropGoneNames();
    // Into the key's list at the object's place in object order.
    static void List(ObjectIndex& index, const std::string& key, GameObject& object);

    Services services_;
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<ObjectPool> pool_;
    std::vector<std::unique_ptr<SceneModule>> modules_;
    std::unordered_map<std::type_index, SceneModule*> moduleIndex_;
    mutable std::unordered_map<std::type_index, TypeHits> typeHits_;
    // Per type of component: the bits of the listed types it is known not to be. Most components
    // are of none, and a failed cast walks the whole class tree.
    mutable std::unordered_map<const std::type_info*, uint64_t> typeMisses_;
    mutable int typeBitsUsed_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Live objects by name, each list in object order: what Find looks through.
    ObjectIndex byName_;
    // Live tagged objects by tag, the same way (untagged ones are not listed).
    ObjectIndex byTag_;
    std::vector<std::pair<ObjectIndex*, ObjectIndex::value_type*>> listsHoldingGone_;
    // The behaviours taking each per-frame call, in creation order; null once gone.
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<GameObject*> unwoken_;  // created during a template build
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<PendingInvoke> invokes_;
    // Destroyed objects and components whose memory is freed at the end of the frame, so that a
    // behaviour that destroys itself can still return from its call.
    std::vector<std::unique_ptr<Object>> graveyard_;
    int buildDepth_ = 0;
    bool behavioursDirty_ = false;
    // An object left objects_: its slot is null until the list is compacted.
    bool objectsDirty_ = false;
    // Some type list holds destroyed components.
    bool hitsGone_ = false;
    double fixedAccumulator_ = 0.0;
};

// Free helpers in the spirit of the usual engine calls.
inline void Destroy(GameObject& object, float seconds = 0.0f) {
    object.scene().Destroy(object, seconds);
}
inline void Destroy(Component& component, float seconds = 0.0f) {
    component.scene().Destroy(component, seconds);
}
inline void DestroyImmediate(GameObject& object) {
    object.scene().DestroyImmediate(object);
}

}  // namespace platform
