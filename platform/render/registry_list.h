#pragma once
// A list of registered components in the order they were added, with adding and removing in
// constant time: a removed entry leaves a hole that is closed before the list is next read (or
// once holes are half of it), so a scene of many objects is built and cleared in linear time.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

template <typename T>
class RegistryList {
  public:
    // Once: adding an item already listed does nothing.
    void Add(T* item) {
        if (!item || slots_.count(item)) return;
        slots_[item] = items_.size();
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = slots_.find(item);
        if (it == slots_.end()) return;
        items_[it->second] = nullptr;
        slots_.erase(it);
        ++holes_;
        if (holes_ * 2 > items_.size()) Compact();
    }

    // Every listed item, in the order added.
    const std::vector<T*>& items() const {
        Compact();
        return items_;
    }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

  private:
    void Compact() const {
        if (holes_ == 0) return;
        std::erase(items_, nullptr);
        for (size_t i = 0; i < items_.size(); ++i)
            slots_[items_[i]] = i;
        holes_ = 0;
    }

    mutable std::vector<T*> items_;
    mutable std::unordered_map<T*, size_t> slots_;
    mutable size_t holes_ = 0;
};

}  // namespace platform
