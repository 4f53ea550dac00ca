#pragma once
// What happened in a game scene's level, written by the game code where it happens: what became
// of each object of the level file, the kills, the runner's hits, the finish slot it stopped at,
// and why the level could not be built. The run report and the automation read it; gameplay does
// not. A scene module: each scene load starts a fresh one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"

namespace platform {
class GameObject;
}

namespace Corvane::Tools::LevelEditor {

class RunLog : public platform::SceneModule {
  public:
    // What became of a level object. A runner's touch (HitRunner) is kept only while nothing else
    // is known; any other outcome replaces what came before. Passed and Ahead are never noted:
    // ObjectsAt gives them to untouched objects.
    enum class Outcome : uint8_t {
        None,
        Missing,  // its template does not exist
        PassedThrough,
        HitRunner,
        Destroyed,
        Collected,
        Taken,
        Reached,
        Passed,
        Ahead,
    };
    // The report's word for an outcome ("hit runner"); "" for None.
    static std::string_view OutcomeName(Outcome outcome);

    enum class Kill : uint8_t { Enemy, Block, Capsule };
    enum class HitBy : uint8_t { Obstacle, Block, Enemy };

    struct LevelObject {
        int index = 0;  // in the level file
        std::string templateName;
        float z = 0.0f;  // in the level's frame
        Outcome outcome = Outcome::None;
        std::string climbed;  // a stair machine: the lane the runner climbed ("BASIC", ...), or empty
    };

    // The log of this scene; null in a scene built without one.
    static RunLog* Of(const platform::Scene& scene) { return scene.GetModule<RunLog>(); }

    // Forgets every fact: a level built again starts its log afresh.
    void BeginLevel();
    // The next object of the level file; returns its index.
    int AddObject(std::string templateName, float z);

    // Notes `outcome` for the level object `part` belongs to (the object itself or anything below
    // it); parts of no level object are ignored.
    void NoteOutcome(const platform::GameObject& part, Outcome outcome);
    void NoteOutcome(int index, Outcome outcome);
    // The runner climbed `lane` of the stair machine `part` belongs to.
    void NoteClimb(const platform::GameObject& part, std::string lane);
    // The level object `part` belongs to; -1 for parts of none.
    static int IndexOf(const platform::GameObject& part);
    void CountKill(Kill kill) { ++kills_[static_cast<size_t>(kill)]; }
    void CountHit(HitBy by) { ++hits_[static_cast<size_t>(by)]; }
    void NoteFinishSlot(int slot) { finishSlot_ = slot; }
    void NoteLevelFault(std::string fault) { levelFault_ = std::move(fault); }

    const std::vector<LevelObject>& objects() const { return objects_; }
    // The objects with the untouched ones filled in: Passed behind `runnerZ`, else Ahead.
    std::vector<LevelObject> ObjectsAt(float runnerZ) const;
    int kills(Kill kill) const { return kills_[static_cast<size_t>(kill)]; }
    int hits(HitBy by) const { return hits_[static_cast<size_t>(by)]; }
    // The slot where the runner stopped; -1 until it did.
    int finishSlot() const { return finishSlot_; }
    // Why the level could not be built ("Level 3.json: ..."); empty when it was.
    const std::string& levelFault() const { return levelFault_; }

  private:
    std::vector<LevelObject> objects_;
    std::array<int, 3> kills_{};
    std::array<int, 3> hits_{};
    int finishSlot_ = -1;
    std::string levelFault_;
};

}  // namespace Corvane::Tools::LevelEditor
