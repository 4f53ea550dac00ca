/*
 * Gathers the facts of one run: BeginLevel empties the log, AddObject enters the level's objects
 * in order, and later notes find their entry by index, given directly or read from the
 * LevelObjectMarker above a part. That works only while a marker holds the index AddObject
 * returned for its object. Readers get the list as noted, or a completed copy from ObjectsAt.
 */
#include "level/run_log.h"

#include "level/level_object_marker.h"
#include "platform/core/game_object.h"

namespace Corvane::Tools::LevelEditor {

std::string_view RunLog::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::None:
            return "";
        case Outcome::Missing:
            return "missing";
        case Outcome::PassedThrough:
            return "passed through";
        case Outcome::HitRunner:
            return "hit runner";
        case Outcome::Destroyed:
            return "destroyed";
        case Outcome::Collected:
            return "collected";
        case Outcome::Taken:
            return "taken";
        case Outcome::Reached:
            return "reached";
        case Outcome::Passed:
            return "passed";
        case Outcome::Ahead:
            return "ahead";
    }
    return "";
}

void RunLog::BeginLevel() {
    objects_.clear();
    kills_ = {};
    hits_ = {};
    finishSlot_ = -1;
    levelFault_.clear();
}

int RunLog::AddObject(std::string templateName, float z) {
    // The index is the position in objects_, so a record left out here would shift the index of
    // those after it.
    const int index = static_cast<int>(objects_.size());
    objects_.push_back({index, std::move(templateName), z, Outcome::None});
    return index;
}

int RunLog::IndexOf(const platform::GameObject& part) {
    const auto* marker = part.GetComponentInParent<LevelObjectMarker>(true);
    return marker ? marker->index : -1;
}

void RunLog::NoteOutcome(const platform::GameObject& part, Outcome outcome) {
    NoteOutcome(IndexOf(part), outcome);
}

void RunLog::NoteClimb(const platform::GameObject& part, std::string lane) {
    const int index = IndexOf(part);
    if (index >= 0 && static_cast<size_t>(index) < objects_.size())
        objects_[static_cast<size_t>(index)].climbed = std::move(lane);
}

void RunLog::NoteOutcome(int index, Outcome outcome) {
    // Drops the -1 that IndexOf gives for a part of no object, and an index beyond the entries
    // added since BeginLevel.
    if (index < 0 || static_cast<size_t>(index) >= objects_.size()) return;
    Outcome& current = objects_[static_cast<size_t>(index)].outcome;
    // Destroyed followed by HitRunner stays Destroyed; HitRunner followed by Destroyed becomes
    // Destroyed.
    if (outcome == Outcome::HitRunner && current != Outcome::None) return;
    current = outcome;
}

std::vector<RunLog::LevelObject> RunLog::ObjectsAt(float runnerZ) const {
    // Works on a copy, so the stored outcomes stay None and a later call can judge them afresh. An
    // object at z 10 is Ahead while runnerZ is 10 and Passed at 10.5.
    std::vector<LevelObject> out = objects_;
    for (LevelObject& o : out)
        if (o.outcome == Outcome::None) o.outcome = runnerZ > o.z ? Outcome::Passed : Outcome::Ahead;
    return out;
}

}  // namespace Corvane::Tools::LevelEditor
