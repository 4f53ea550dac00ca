/*
 * Carries objects through creation, waking, frame calls and destruction. Creation appends to
 * objects_ and the name list; waking then delivers the creation calls, and Frame drives what
 * follows. Destruction marks an object and moves it to graveyard_, while raw pointers to it may
 * stay in the name, tag and type lists, whose readers skip what IsDestroyed reports.
 * ProcessDestroys and Clear therefore end in one order: sweep the type and name lists, free the
 * graveyard, then close the gaps in objects_ and the updater lists. Callbacks run in mid-loop and
 * may create or destroy objects, so loops go by index or over Refs.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object_pool.h"
#include "platform/core/templates.h"

namespace platform {

// The pool receives this scene while the members declared after pool_ don't exist yet, so its
// constructor may keep the reference but must not create objects or reach modules through it.
Scene::Scene(Services services, uint64_t seed)
    : services_(services), random_(seed), routines_(time_), pool_(std::make_unique<ObjectPool>(*this)) {}

Scene::~Scene() {
    for (auto& m : modules_)
        m->TearingDown(*this);
    Clear();
    for (auto& m : modules_)
        m->Shutdown(*this);
    // Released by hand while the object lists and moduleIndex_ still exist. Left to member
    // destruction, the pool and modules would go after the lists declared below them.
    pool_.reset();
    modules_.clear();
}

// --- objects ---

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *object;
    // Destroyed objects leave null slots until CompactLists, so the size is above every index in
    // use and the new object sorts last.
    ref.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // Appending is enough here, without the search in List, because the new object has the highest
    // sceneIndex_.
    byName_[ref.name()].objects.push_back(&ref);
    if (building()) unwoken_.push_back(&ref);
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

void Scene::OnObjectCreated(GameObject&) {}

// An emptied entry stays in the map while holdsGone is set, because listsHoldingGone_ points at
// it; erasing it here would leave DropGoneNames with a dangling pointer.
void Scene::Unlist(ObjectIndex& index, const std::string& key, GameObject& object) {
    if (auto it = index.find(key); it != index.end()) {
        std::erase(it->second.objects, &object);
        if (it->second.objects.empty() && !it->second.holdsGone) index.erase(it);
    }
}

void Scene::MarkGone(ObjectIndex& index, const std::string& key) {
    const auto it = index.find(key);
    if (it == index.end() || it->second.holdsGone) return;
    it->second.holdsGone = true;
    // The address stays good until the sweep: an unordered_map doesn't move its elements when it
    // rehashes. The flag keeps each entry from being registered twice.
    listsHoldingGone_.emplace_back(&index, &*it);
}

// Reads IsDestroyed through the raw pointers, so it has to run before graveyard_ is cleared.
// Entries left with no objects are erased now that nothing else points at them.
void Scene::DropGoneNames() {
    for (auto [index, entry] : listsHoldingGone_) {
        std::erase_if(entry->second.objects, [](const GameObject* o) { return o->IsDestroyed(); });
        entry->second.holdsGone = false;
        if (entry->second.objects.empty()) index->erase(entry->first);
    }
    listsHoldingGone_.clear();
}

// Keeps the list sorted by sceneIndex_, so a renamed object takes its place by age rather than
// going last. With indexes 2, 5 and 9 listed, an object of index 7 goes in before 9.
void Scene::List(ObjectIndex& index, const std::string& key, GameObject& object) {
    std::vector<GameObject*>& list = index[key].objects;
    const auto at = std::upper_bound(list.begin(), list.end(), object.sceneIndex_,
                                     [](size_t i, const GameObject* o) { return i < o->sceneIndex_; });
    list.insert(at, &object);
}

// Called once the object already has its new name; the old one is passed in because it is the key
// of the list the object is still on.
void Scene::OnRenamed(GameObject& object, const std::string& oldName) {
    Unlist(byName_, oldName, object);
    List(byName_, object.name(), object);
}

void Scene::OnRetagged(GameObject& object, const std::string& oldTag) {
    if (oldTag != GameObject::kUntagged) Unlist(byTag_, oldTag, object);
    if (object.tag() != GameObject::kUntagged) List(byTag_, object.tag(), object);
}

void Scene::OnComponentAttached(Component& component) {
    // Done before the modules are told, so that a type query made from ComponentAttached works on
    // lists that already hold the component.
    NoteTypesOf(component);
    for (size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->ComponentAttached(*this, component);
    component.transform().NoteTreeChange();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        // Remembers the position in each list, so ForgetBehaviour can strike the entry without a
        // search. CompactLists has to rewrite these slots whenever it moves entries.
        auto enlist = [b](std::vector<Behaviour*>& list, bool takes, size_t& slot) {
            if (!takes) return;
            slot = list.size();
            list.push_back(b);
        };
        enlist(fixedUpdaters_, b->frameCalls_.fixedUpdate, b->fixedSlot_);
        enlist(updaters_, b->frameCalls_.update, b->updateSlot_);
        enlist(lateUpdaters_, b->frameCalls_.lateUpdate, b->lateSlot_);
    }
}

// Nulls the entries instead of erasing them: a frame loop may be walking the list by index, and a
// shift would make it skip a behaviour. The check against &b keeps a stale slot from striking
// another behaviour.
void Scene::ForgetBehaviour(Behaviour& b) {
    auto strike = [&](std::vector<Behaviour*>& list, bool takes, size_t slot) {
        if (takes && slot < list.size() && list[slot] == &b) {
            list[slot] = nullptr;
            behavioursDirty_ = true;
        }
    };
    strike(fixedUpdaters_, b.frameCalls_.fixedUpdate, b.fixedSlot_);
    strike(updaters_, b.frameCalls_.update, b.updateSlot_);
    strike(lateUpdaters_, b.frameCalls_.lateUpdate, b.lateSlot_);
}

// Both flags are set before their calls, so a nested Wake doesn't repeat them. The awake call
// happens once, whereas the enable call can come again after a disable has cleared enabledCalled_.
// State is tested again after InternalAwake because that call may destroy the component or
// deactivate its object.
void Scene::Wake(Component& c) {
    if (c.IsDestroyed()) return;
    if (!c.awakened_) {
        c.awakened_ = true;
        c.InternalAwake();
        if (c.IsDestroyed() || !c.gameObject().activeInHierarchy()) return;
    }
    if (c.InternalEnabled() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.InternalEnable();
    }
}

// startQueued_ keeps a behaviour from being listed twice. RunStarts clears it even when it passes
// over a disabled behaviour, which can then be queued again later.
void Scene::QueueStart(Behaviour& behaviour) {
    if (behaviour.started_ || behaviour.startQueued_) return;
    behaviour.startQueued_ = true;
    startQueue_.emplace_back(behaviour);
}

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent) {
    return BuildTemplate(templateName, parent, false, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent, bool worldSpace) {
    return BuildTemplate(templateName, parent, worldSpace, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const std::string& templateName, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    return BuildTemplate(templateName, parent, false, &position, &rotation);
}

// Shared by the Instantiate overloads; a null position or rotation leaves that part of the pose as
// the template and the parenting made it.
GameObject* Scene::BuildTemplate(const std::string& templateName, Transform* parent, bool worldSpace,
                                 const glm::vec3* position, const glm::quat* rotation) {
    const TemplateLibrary::Builder* builder =
        services_.templates ? services_.templates->Find(templateName) : nullptr;
    if (!builder) {
        Log::Warning("no template named \"{}\"", templateName);
        return nullptr;
    }
    // While the depth is above zero new objects collect in unwoken_. A builder that instantiates
    // another template raises it to 2, and the inner call returns without waking anything; the
    // outermost call wakes the whole set.
    ++buildDepth_;
    GameObject& root = CreateGameObject(templateName);
    // The builder may destroy the root, and so may an awake call further down; the Ref then reads
    // null and the caller gets null instead of a dead object.
    Ref<GameObject> rootRef(root);
    (*builder)(root);
    --buildDepth_;
    if (!rootRef) return nullptr;

    // Parent and pose are set before waking, so the awake calls already see the object in its
    // final place.
    if (parent) root.transform().SetParent(parent, worldSpace);
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);

    if (buildDepth_ == 0) WakeUnwoken();
    return rootRef.get();
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

void Scene::EndBuild() {
    // An unmatched call is ignored. A depth of -1 would make the next BeginBuild reach just 0, and
    // building() would be false inside that build.
    if (buildDepth_ == 0) return;
    if (--buildDepth_ == 0) WakeUnwoken();
}

void Scene::WakeUnwoken() {
    // The whole tree exists now: mark it awake, then deliver the creation calls in creation order.
    std::vector<Ref<GameObject>> fresh(unwoken_.begin(), unwoken_.end());
    // Emptied before any callback runs: an awake call may instantiate a template, and that nested
    // build must collect and wake its own objects, not these again.
    unwoken_.clear();
    // Type queries pass over objects whose awake_ is false, so marking the set first lets the
    // first awake call find its later members too.
    for (auto& o : fresh)
        if (o) o->awake_ = true;
    for (auto& o : fresh) {
        if (!o || !o->activeInHierarchy()) continue;
        // A copy as Refs, because waking one component may add or remove others and so shift
        // components_ under the loop.
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_)
            comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && o && o->activeInHierarchy()) Wake(*c);
    }
}

// A delay of zero or less goes to the queue that ProcessDestroys empties at the end of the frame.
// A positive delay counts on time_.time, so it stretches with the time scale and stands still at
// scale 0.
void Scene::Destroy(GameObject& object, float seconds) {
    if (object.IsDestroyed()) return;
    if (seconds > 0.0f) {
        timedDestroys_.push_back({Ref<Object>(object), time_.time + seconds});
    } else {
        destroyQueue_.emplace_back(object);
    }
}

void Scene::Destroy(Component& component, float seconds) {
    if (component.IsDestroyed()) return;
    if (&component == &component.gameObject().transform()) {
        Log::Warning("a transform can't be destroyed on its own; destroy \"{}\" instead", component.name());
        return;
    }
    if (seconds > 0.0f) {
        timedDestroys_.push_back({Ref<Object>(component), time_.time + seconds});
    } else {
        destroyQueue_.emplace_back(component);
    }
}

void Scene::DestroyImmediate(GameObject& object) {
    DestroyTree(object);
}

void Scene::DestroyImmediate(Component& component) {
    if (component.IsDestroyed()) return;
    // Unlike Destroy, which refuses a transform with a warning, this takes the whole object and
    // its children.
    if (&component == &component.gameObject().transform()) {
        DestroyTree(component.gameObject());
        return;
    }
    DestroyComponentNow(component);
}

namespace {

// Depth first, each parent before its children; DestroyTree relies on this for the order of its
// calls.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectTree(child->gameObject(), out);
}

}  // namespace

void Scene::DestroyTree(GameObject& object) {
    if (object.IsDestroyed()) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // Callbacks below may destroy objects of this tree, so the loops go over Refs and test them
    // again on each pass.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());

    // Disable calls first (as for a deactivation), then destroy calls, parents before children.
    // Index loops: a callback may add components.
    for (auto& o : refs) {
        if (!o || !o->awake_) continue;
        for (size_t i = 0; o && i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledCalled_ && !c->IsDestroyed()) {
                // Cleared before the call, so a callback that destroys or disables the same
                // component again doesn't get a second disable call.
                c->enabledCalled_ = false;
                c->InternalDisable();
            }
        }
    }
    // A separate pass, so every disable call of the tree comes before its first destroy call.
    // Components that were never awakened get no destroy call.
    for (auto& o : refs) {
        for (size_t i = 0; o && i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awakened_ && !c->IsDestroyed()) c->InternalDestroy();
        }
    }

    // A callback may have destroyed part of the tree already; gather what is left.
    if (object.IsDestroyed()) return;
    tree.clear();
    CollectTree(object, tree);
    // Only the root is detached; its descendants go together with it, so their links to each other
    // can stay.
    object.transform().DetachFromParent();
    for (GameObject* o : tree)
        Unlink(*o);
}

void Scene::Unlink(GameObject& object) {
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(*b);
        ForgetTypesOf(*c);
        c->MarkDestroyed();
    }
    object.transform().MarkDestroyed();
    object.MarkDestroyed();
    MarkGone(byName_, object.name());
    if (object.tag() != GameObject::kUntagged) MarkGone(byTag_, object.tag());
    const size_t i = object.sceneIndex_;
    // sceneIndex_ still names the slot, because objects_ isn't closed up before CompactLists
    // renumbers it. Moving the pointer out leaves a null there, and the other indexes hold.
    if (i < objects_.size() && objects_[i].get() == &object) {
        graveyard_.push_back(std::move(objects_[i]));
        objectsDirty_ = true;
    }
}

void Scene::DestroyComponentNow(Component& component) {
    GameObject& owner = component.gameObject();
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.InternalDisable();
    }
    if (component.awakened_ && !component.IsDestroyed()) component.InternalDestroy();
    // The disable or destroy call may have destroyed this component or its object already. Going
    // on would strike it from the lists and bury it a second time.
    if (component.IsDestroyed()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) ForgetBehaviour(*b);
    ForgetTypesOf(component);
    owner.transform().NoteTreeChange();
    component.MarkDestroyed();
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            // Moved rather than freed, since the component may be the very one whose method is
            // running.
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

// The first query for a type scans every object; later ones return the kept list. The reference is
// to the live list, which NoteTypesOf inserts into, so don't hold it while components are being
// added.
const std::vector<Scene::TypeHit>& Scene::HitsOf(std::type_index type, TypeTest test) const {
    auto [it, fresh] = typeHits_.try_emplace(type, TypeHits{test});
    TypeHits& entry = it->second;
    // With two bits used, the next type gets 1 << 2 = 4 and the count becomes 3. From the 65th
    // type on the bit stays 0, as a shift by 64 would be undefined.
    if (fresh && typeBitsUsed_ < 64) entry.bit = uint64_t{1} << typeBitsUsed_++;
    if (entry.valid) return entry.hits;
    entry.hits.clear();
    for (const auto& o : objects_) {
        if (!o) continue;
        for (const auto& c : o->components_) {
            uint64_t& misses = typeMisses_[&typeid(*c)];
            if (void* typed = TypedAs(entry, *c, misses)) entry.hits.push_back({o.get(), c.get(), typed});
        }
    }
    entry.valid = true;
    return entry.hits;
}

// Whether the cast succeeds depends on the component's own class, so one miss answers for every
// component of that class. With a bit of 0 the first test never hits and the |= changes nothing,
// so the cast simply runs each time.
void* Scene::TypedAs(const TypeHits& entry, Component& component, uint64_t& misses) const {
    if (misses & entry.bit) return nullptr;
    void* typed = entry.test(component);
    if (!typed) misses |= entry.bit;
    return typed;
}

void Scene::NoteTypesOf(Component& component) {
    GameObject& object = component.gameObject();
    uint64_t& misses = typeMisses_[&typeid(component)];
    for (auto& [type, entry] : typeHits_) {
        // A list not built yet needs nothing: its first full scan will pick the component up.
        if (!entry.valid) continue;
        void* typed = TypedAs(entry, component, misses);
        if (!typed) continue;
        // The newest component of its object: after every hit of that object and those before it.
        const auto at = std::upper_bound(
            entry.hits.begin(), entry.hits.end(), object.sceneIndex_,
            [](size_t index, const TypeHit& hit) { return index < hit.object->sceneIndex_; });
        entry.hits.insert(at, {&object, &component, typed});
    }
}

void Scene::ForgetTypesOf(Component& component) {
    // Its hits stay, unseen by queries, until DropGoneHits sweeps them all at once.
    uint64_t& misses = typeMisses_[&typeid(component)];
    for (auto& [type, entry] : typeHits_) {
        // holdsGone is tested before TypedAs, so once a list is marked, destroying more components
        // of its type costs no further cast.
        if (entry.valid && !entry.holdsGone && TypedAs(entry, component, misses)) {
            entry.holdsGone = true;
            hitsGone_ = true;
        }
    }
}

// Looks through the raw object and component pointers, so it must run before the graveyard is
// cleared.
void Scene::DropGoneHits() {
    if (!hitsGone_) return;
    for (auto& [type, entry] : typeHits_) {
        if (!entry.holdsGone) continue;
        std::erase_if(entry.hits, [](const TypeHit& hit) {
            return hit.object->IsDestroyed() || hit.component->IsDestroyed();
        });
        entry.holdsGone = false;
    }
    hitsGone_ = false;
}

GameObject* Scene::Find(const std::string& name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // Inactive objects are passed over, so a later active object of the same name can be the
    // answer.
    for (GameObject* o : it->second.objects)
        if (!o->IsDestroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    // Untagged objects aren't in byTag_, so this one tag needs a walk over all objects.
    if (tag == GameObject::kUntagged) {
        for (const auto& o : objects_)
            if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
        return out;
    }
    const auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (GameObject* o : it->second.objects)
        if (!o->IsDestroyed() && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::Clear() {
    // RootObjects returns a copy. If a callback destroys another root, its memory waits in
    // graveyard_ and DestroyTree returns at once when the loop reaches it.
    for (GameObject* root : RootObjects())
        DestroyTree(*root);
    // The queues are emptied after the objects go, because destroy callbacks may still add to
    // them.
    routines_.StopAll();
    invokes_.clear();
    timedDestroys_.clear();
    destroyQueue_.clear();
    startQueue_.clear();
    DropGoneHits();
    DropGoneNames();
    graveyard_.clear();
    CompactLists();
}

// --- delayed calls ---

void Scene::ScheduleInvoke(Behaviour& owner, const std::string& methodName, float seconds, float repeatRate) {
    // A negative delay counts as 0, and a repeat rate of 0 or less means a single call. The raw
    // owner key is there to compare identities, which the Ref can't do once it reads null.
    invokes_.push_back({Ref<Behaviour>(owner), &owner, methodName, time_.time + std::max(0.0f, seconds),
                        std::max(0.0f, repeatRate)});
}

// Marks instead of erasing, because an invoked method may cancel calls while RunInvokes is walking
// invokes_ by index. A null name cancels all of the owner's calls.
void Scene::CancelInvokes(const Behaviour& owner, const std::string* methodName) {
    for (auto& inv : invokes_)
        if (inv.ownerKey == &owner && (!methodName || inv.methodName == *methodName)) inv.cancelled = true;
}

bool Scene::IsInvoking(const Behaviour& owner, const std::string& methodName) const {
    for (const auto& inv : invokes_)
        if (!inv.cancelled && inv.ownerKey == &owner && inv.methodName == methodName) return true;
    return false;
}

void Scene::RunInvokes() {
    // Calls scheduled while this runs are appended and wait for their own time.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time < invokes_[i].dueTime - 1e-9) continue;
        Behaviour* owner = invokes_[i].owner.get();
        // Copied, because the call may schedule more and reallocate invokes_, which would
        // invalidate a reference into it.
        const std::string name = invokes_[i].methodName;
        if (invokes_[i].repeatRate > 0.0f) {
            // Counts on from the due time, not from now, so repeats don't drift. With a due time
            // of 1.0, a rate of 0.5 and the clock at 2.2, it runs once now, moves to 1.5 and
            // catches up by one call per frame.
            invokes_[i].dueTime += invokes_[i].repeatRate;
        } else {
            // Marked before the call, so IsInvoking no longer counts this entry from inside the
            // method, and the method can schedule itself again.
            invokes_[i].cancelled = true;
        }
        owner->CallInvokable(name);
    }
    std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.cancelled; });
}

// --- frame ---

namespace {

// Whether a listed behaviour gets its frame call now: isActiveAndEnabled, read here without a call
// and with the cheapest tests first, as it is asked of every listed behaviour every frame.
bool Runs(const Behaviour* b) {
    return b && b->started() && b->enabled() && b->gameObject().activeInHierarchy() && b->awakened() &&
           !b->IsDestroyed();
}

}  // namespace

void Scene::Frame(float unscaledDeltaTime) {
    const float realDt = std::max(0.0f, unscaledDeltaTime);
    // The cap applies before the scale: 0.5 s of real time with a maximum of 0.1 and a scale of 2
    // gives 0.2. unscaledTime still advances by the full 0.5.
    const float dt = std::min(realDt, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    time_.deltaTime = dt;
    time_.time += dt;

    RunFixedSteps();
    RunStarts();

    // The count is taken first, so behaviours added during this pass wait for the next frame.
    // Indexing stays valid if the vector grows.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters_[i];
        if (Runs(b)) b->Update();
    }

    routines_.Resume();
    RunInvokes();
    pool_->Update();
    for (size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->Animate(*this);

    const size_t lateCount = lateUpdaters_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (Runs(b)) b->LateUpdate();
    }

    for (size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->FrameEnd(*this);

    ProcessDestroys();
}

void Scene::RunFixedSteps() {
    const float step = time_.fixedDeltaTime;
    if (step <= 0.0f) return;
    // Time left over carries to the next frame: a step of 0.02 and a frame of 0.05 give two steps
    // and leave 0.01.
    fixedAccumulator_ += time_.deltaTime;
    const float frameDt = time_.deltaTime;
    time_.inFixedStep = true;
    // Fixed calls read the step as deltaTime; the frame's own value is put back after the loop for
    // Update and the rest.
    time_.deltaTime = step;
    // A small tolerance keeps 0.02 s steps on 1/50 s frames from slipping a step by rounding.
    while (fixedAccumulator_ >= step - 1e-7) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        const size_t count = fixedUpdaters_.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (Runs(b)) b->FixedUpdate();
        }
        for (size_t i = 0; i < modules_.size(); ++i)
            modules_[i]->FixedStep(*this);
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDt;
}

void Scene::RunStarts() {
    // Behaviours created by a Start get theirs in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        // The entry and its flag are cleared before the tests, so a behaviour that is inactive now
        // leaves the queue and may be queued again.
        startQueue_[i].reset();
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so QueueStart ignores the behaviour if it is enabled again during
        // its own Start.
        b->started_ = true;
        b->Start();
    }
    startQueue_.clear();
}

void Scene::ProcessDestroys() {
    for (auto& td : timedDestroys_) {
        if (td.target && time_.time >= td.dueTime - 1e-9) {
            destroyQueue_.push_back(td.target);
            // Emptying the Ref marks the entry as handed over; the erase below drops it together
            // with entries whose target was destroyed some other way.
            td.target.reset();
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& td) { return !td.target; });

    // Destroy calls may queue more destruction; run until none is left.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].get();
        // Reads null when the target was queued twice or went with its parent's tree.
        if (!target) continue;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            DestroyTree(*go);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            DestroyImmediate(*c);
        }
    }
    destroyQueue_.clear();
    DropGoneHits();
    DropGoneNames();
    graveyard_.clear();
    CompactLists();
}

void Scene::CompactLists() {
    if (objectsDirty_) {
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
        // Removal keeps the order, so lists sorted by sceneIndex_ stay sorted after the
        // renumbering. From A, null, C, the index of C goes from 2 to 1.
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->sceneIndex_ = i;
        objectsDirty_ = false;
    }
    if (behavioursDirty_) {
        // The member pointer says which slot belongs to the list, since a behaviour has a separate
        // position in each of the three.
        auto compact = [](std::vector<Behaviour*>& list, size_t Behaviour::*slot) {
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i)
                list[i]->*slot = i;
        };
        compact(fixedUpdaters_, &Behaviour::fixedSlot_);
        compact(updaters_, &Behaviour::updateSlot_);
        compact(lateUpdaters_, &Behaviour::lateSlot_);
        behavioursDirty_ = false;
    }
}

}  // namespace platform
