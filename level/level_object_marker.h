#pragma once
// Marks the root of an object built from a level record, so that what happens to it during the
// run (broken, collected, taken, touched) can be told back to the level editor that built it.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

namespace Corvane::Tools::LevelEditor {

class LevelEditor;

class LevelObjectMarker : public platform::Component {
  public:
    platform::Ref<LevelEditor> editor;
    int index = -1;  // the record's index in the level file

    // Notes `outcome` for the level object `part` belongs to (the object itself or anything
    // below it); parts of no level object are ignored. "destroyed", "collected", "taken" and
    // "reached" are final and replace what came before; "hit runner" is kept until one of them.
    static void Note(platform::GameObject& part, std::string_view outcome);
};

}  // namespace Corvane::Tools::LevelEditor
