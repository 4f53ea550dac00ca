#pragma once
// Marks the root of an object built from a level record with the record's index, so that what
// happens to it during the run (broken, collected, taken, touched) can be told to the run log
// (RunLog::NoteOutcome) through any of its parts.
#include "platform/core/component.h"

namespace Corvane::Tools::LevelEditor {

class LevelObjectMarker : public platform::Component {
  public:
    int index = -1;  // the record's index in the level file
};

}  // namespace Corvane::Tools::LevelEditor
