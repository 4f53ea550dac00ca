#pragma once
// Base of everything in a scene (objects and components), and the weak reference
// that every cross-frame link uses.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object;

// Shared between an object and the references to it; the object clears it when it goes.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    // True once the object has been destroyed (or is being destroyed right now): it must not be used.
    bool IsDestroyed() const { return life_->object == nullptr; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

  protected:
    // Called by the scene when the object leaves it: every Ref reads null from here on.
    void MarkDestroyed() { life_->object = nullptr; }

  private:
    friend class Scene;
    std::shared_ptr<ObjectLife> life_;
    uint64_t instanceId_;
};

// A weak reference to an object or component: reads as null once its target is destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && !target->IsDestroyed()) {
            ptr_ = target;
            life_ = target->life();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace platform
