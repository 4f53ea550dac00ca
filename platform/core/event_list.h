#pragma once
// An event list: listeners authored in content (bound to a target object, skipped once that
// object is gone) and listeners added at run time, raised in that order.
#include <functional>
#include <vector>

#include "platform/core/object.h"

namespace platform {

template <typename... Args>
class EventList {
  public:
    using Callback = std::function<void(Args...)>;

    // An authored binding: called only while `target` lives.
    void AddPersistentListener(Object& target, Callback callback) {
        persistent_.push_back({Ref<Object>(target), true, std::move(callback), 0});
    }
    // A run-time listener; the id removes it again.
    int AddListener(Callback callback) {
        const int id = nextId_++;
        runtime_.push_back({Ref<Object>(), false, std::move(callback), id});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int persistentCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(persistent_.size() + runtime_.size()); }

    void Invoke(Args... args) const {
        // Listeners may add or remove listeners while being called: raise a snapshot.
        const auto persistent = persistent_;
        const auto runtime = runtime_;
        for (const Entry& e : persistent)
            if (e.target) e.callback(args...);
        for (const Entry& e : runtime)
            e.callback(args...);
    }

  private:
    struct Entry {
        Ref<Object> target;
        bool bound;
        Callback callback;
        int id;
    };
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace platform
