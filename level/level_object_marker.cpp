/*
 * Carries an outcome from any part of a built object up to its marker, and from there to the
 * editor.
 */
#include "level/level_object_marker.h"

#include "level/level_editor.h"
#include "platform/core/game_object.h"

namespace Corvane::Tools::LevelEditor {

void LevelObjectMarker::Note(platform::GameObject& part, std::string_view outcome) {
    LevelObjectMarker* marker = part.GetComponentInParent<LevelObjectMarker>(true);
    if (!marker) return;
    // An index still at -1 is dropped by NoteOutcome's range check.
    if (LevelEditor* e = marker->editor.get()) e->NoteOutcome(marker->index, outcome);
}

}  // namespace Corvane::Tools::LevelEditor
