/*
 * Holds a shared list of named debug actions and int or bool values, each reached through
 * callbacks the registering code supplies. The Add functions fill an entry and may tie it to an
 * owner object; lookups first prune entries whose owner has gone, so their callbacks are not run
 * on a dead object. Calls by name report failure when no entry of that kind matches or its
 * callback is empty.
 */
#include "platform/debug/console.h"

#include <algorithm>

#include "platform/input/input.h"

namespace platform {

bool DebugConsole::Entry::Alive() const {
    // Tells an entry that never had an owner, which lives until removed, from one whose owner has
    // gone.
    if (!owned) return true;
    const auto life = owner.lock();
    return life && life->object != nullptr;
}

DebugConsole& DebugConsole::Get() {
    static DebugConsole console;
    return console;
}

DebugConsole::Id DebugConsole::Add(Entry entry, const Object* owner) {
    entry.id = nextId_++;
    if (owner) {
        entry.owner = owner->life();
        entry.owned = true;
    }
    // Names aren't checked for duplicates: lookups by name reach the earliest entry of that kind,
    // while Remove can pick out each by id.
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

DebugConsole::Id DebugConsole::AddAction(std::string name, std::function<void()> action,
                                         const Object* owner) {
    Entry e;
    e.kind = Kind::Action;
    e.name = std::move(name);
    e.action = std::move(action);
    return Add(std::move(e), owner);
}

DebugConsole::Id DebugConsole::AddInt(std::string name, std::function<int()> get,
                                      std::function<void(int)> set, int min, int max, const Object* owner) {
    Entry e;
    e.kind = Kind::Int;
    e.name = std::move(name);
    e.getInt = std::move(get);
    e.setInt = std::move(set);
    // Bounds given in reverse are put in order, so 10 and 0 become 0 to 10; std::clamp needs min
    // no greater than max.
    e.min = std::min(min, max);
    e.max = std::max(min, max);
    return Add(std::move(e), owner);
}

DebugConsole::Id DebugConsole::AddBool(std::string name, std::function<bool()> get,
                                       std::function<void(bool)> set, const Object* owner) {
    Entry e;
    e.kind = Kind::Bool;
    e.name = std::move(name);
    e.getBool = std::move(get);
    e.setBool = std::move(set);
    return Add(std::move(e), owner);
}

void DebugConsole::Remove(Id id) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
        entries_.end());
}

void DebugConsole::Clear() {
    entries_.clear();
}

void DebugConsole::Prune() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Alive(); }),
        entries_.end());
}

// Returns the live list, not a copy, so adding, removing or pruning entries can invalidate
// iterators held on it.
const std::vector<DebugConsole::Entry>& DebugConsole::entries() {
    Prune();
    return entries_;
}

// The pointer is good only until the list next changes, so callers use it at once.
DebugConsole::Entry* DebugConsole::Find(const std::string& name, Kind kind) {
    Prune();
    for (Entry& e : entries_)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}

bool DebugConsole::Invoke(const std::string& name) {
    Entry* e = Find(name, Kind::Action);
    if (!e || !e->action) return false;
    // Copied: the action may add or remove entries.
    auto action = e->action;
    action();
    return true;
}

std::optional<int> DebugConsole::GetInt(const std::string& name) {
    Entry* e = Find(name, Kind::Int);
    if (!e || !e->getInt) return std::nullopt;
    return e->getInt();
}

bool DebugConsole::SetInt(const std::string& name, int value) {
    Entry* e = Find(name, Kind::Int);
    if (!e || !e->setInt) return false;
    // Copied for the same reason as in Invoke. Values are clamped, not refused: 15 in a range of 0
    // to 10 sets 10 and still returns true.
    auto set = e->setInt;
    set(std::clamp(value, e->min, e->max));
    return true;
}

std::optional<bool> DebugConsole::GetBool(const std::string& name) {
    Entry* e = Find(name, Kind::Bool);
    if (!e || !e->getBool) return std::nullopt;
    return e->getBool();
}

bool DebugConsole::SetBool(const std::string& name, bool value) {
    Entry* e = Find(name, Kind::Bool);
    if (!e || !e->setBool) return false;
    auto set = e->setBool;
    set(value);
    return true;
}

void DebugConsole::HandleInput(const Input& input) {
    if (!enabled) return;
    // Both keys going down in the same frame toggle once, not twice.
    if (input.GetKeyDown(KeyCode::F1) || input.GetKeyDown(KeyCode::Backquote)) Toggle();
}

}  // namespace platform
