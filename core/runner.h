#pragma once
// The runner as the rest of the run sees it: its statistics, the power-gate status changes, the
// flag that says whether contacts with it count yet, and the place where level pieces leave what
// they drop. The player controller implements it; gates, guns, blocks and enemies include this
// header instead of the player's, so they never depend on the player's state machine.
#include <cstdint>
#include <string>

#include "core/names.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Corvane {

// The four statistics a power gate changes.
enum class PowerType : int32_t { FIRERATE = 0, RANGE = 1, DAMAGE = 2, HEIGHT = 3 };
// A stair machine's lanes, and the lane the player chose (EMPTY: none that was full).
enum class SequenceType : int32_t { BASIC = 0, MID = 1, HIGH = 2, EMPTY = 3 };
// "BASIC", "MID", "HIGH" or "EMPTY", as level files and reports write them.
inline const char* SequenceTypeName(SequenceType type) {
    switch (type) {
        case SequenceType::BASIC:
            return "BASIC";
        case SequenceType::MID:
            return "MID";
        case SequenceType::HIGH:
            return "HIGH";
        case SequenceType::EMPTY:
            break;
    }
    return "EMPTY";
}

class Runner {
  public:
    virtual ~Runner() = default;

    // The runner that woke last, while it lives; null when there is none.
    static Runner* Current() { return currentOwner ? current : nullptr; }

    // --- statistics --- (the stored upgrades, read at start, replace the first four)
    float fireRate = Core::SettingKeys::FireRate.defaultValue;  // multiplies shots per second
    float fireRange = Core::SettingKeys::Range.defaultValue;    // a bullet's lifetime in seconds
    float value = 0.05f;                                        // bonus damage of every hit
    float height = Core::SettingKeys::Height.defaultValue;      // feet
    float income = Core::SettingKeys::Income.defaultValue;
    // Contacts with the runner count only while this is set (from the start of the run).
    bool isCanColliderTrigger = false;
    // Set while the runner is inside a power gate: hits then carry only the bonus damage.
    bool isEnterGate = false;

    // Power gates: "range", "fire rate", "value" or "height"; the three stats are clamped always.
    virtual void SetStatus(float amount, const std::string& status) = 0;
    // The runner's root: positions are read from it and push backs move it.
    virtual platform::Transform& RunnerTransform() = 0;
    // The level being played, under which level pieces leave their drops; null when none.
    virtual platform::GameObject* LevelRoot() const = 0;

  protected:
    Runner() = default;
    Runner(const Runner&) = default;
    Runner& operator=(const Runner&) = default;

    // The implementation calls these when it wakes and when it is destroyed.
    static void MakeCurrent(Runner& runner, platform::Object& owner) {
        current = &runner;
        currentOwner = &owner;
    }
    static void ForgetCurrent(const Runner& runner) {
        if (current != &runner) return;
        current = nullptr;
        currentOwner.reset();
    }

  private:
    static inline Runner* current = nullptr;
    // Tells whether `current` still lives.
    static inline platform::Ref<platform::Object> currentOwner;
};

}  // namespace Corvane
