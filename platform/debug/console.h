#pragma once
// The developer console's options page: game code adds actions and int/bool properties; the
// window shows them (Dear ImGui, in the backend) and tests or automation use them by name.
//
//   DebugConsole::Get().AddAction("Win level", [this] { Win(); }, this);
//   DebugConsole::Get().AddInt("Money", [&] { return money; }, [&](int v) { money = v; }, 0, 100000, this);
//
// An entry given an owner disappears when that object is destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Input;

class DebugConsole {
  public:
    enum class Kind : uint8_t { Action, Int, Bool };
    using Id = int;

    struct Entry {
        Id id = 0;
        Kind kind = Kind::Action;
        std::string name;
        std::function<void()> action;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        int min = 0, max = 100;
        std::function<bool()> getBool;
        std::function<void(bool)> setBool;
        std::weak_ptr<ObjectLife> owner;
        bool owned = false;

        bool Alive() const;
    };

    // The program's console.
    static DebugConsole& Get();

    Id AddAction(std::string name, std::function<void()> action, const Object* owner = nullptr);
    Id AddInt(std::string name, std::function<int()> get, std::function<void(int)> set, int min = 0,
              int max = 100, const Object* owner = nullptr);
    Id AddBool(std::string name, std::function<bool()> get, std::function<void(bool)> set,
               const Object* owner = nullptr);
    void Remove(Id id);
    void Clear();

    // The live entries, in the order they were added (entries of destroyed owners are dropped).
    const std::vector<Entry>& entries();

    // By name (the first live entry with it); false / nothing when there is none of that kind.
    bool Invoke(const std::string& name);
    std::optional<int> GetInt(const std::string& name);
    bool SetInt(const std::string& name, int value);
    std::optional<bool> GetBool(const std::string& name);
    bool SetBool(const std::string& name, bool value);

    bool isOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    void Toggle() { open_ = !open_; }
    // F1 or the backquote key toggles the console.
    void HandleInput(const Input& input);
    // A small corner button opens the console where there is no keyboard.
    bool showToggleButton = true;
    // Off, the console neither answers its keys nor shows its corner button: builds for players
    // enable it only when the remote config asks for it.
    bool enabled = true;

  private:
    Id Add(Entry entry, const Object* owner);
    Entry* Find(const std::string& name, Kind kind);
    void Prune();

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    bool open_ = false;
};

}  // namespace platform
