#pragma once
// The rules between the objects of a level and about where each stands, which no single member
// shows: a stair gate needs its machine further along, nothing stands past the finish or under
// the track or at scale 0, a path needs two points, objects don't stand in each other (or sweep
// through each other as they move), and a power gate's value is the one its Type reads.
#include <string>
#include <vector>

#include "level/level_diagnostic.h"
#include "level/template_reference.h"
#include "level/transform_info.h"
#include "platform/io/json_record.h"

namespace Corvane::Tools::LevelEditor {

// One object of the level as the rules see it.
struct PlacedObject {
    std::string where;  // "levelObjects[3] (StairGate)"
    const TemplateReference* reference = nullptr;
    bool active = true;
    TransformInfo root;
    // Its parameters as the game will hold them: the template's defaults, then what the file gives.
    platform::Json parameters = platform::Json::object();
    // What the file gives, alone.
    platform::Json given = platform::Json::object();
};

class LevelLayoutRules {
  public:
    // Room left between two objects that only touch: closer than this they overlap.
    static constexpr float kTouching = 0.01f;

    // `reference`: every level template, also those the level doesn't place.
    static void Check(const std::vector<PlacedObject>& objects,
                      const std::vector<TemplateReference>& reference, std::vector<LevelDiagnostic>& out);
};

}  // namespace Corvane::Tools::LevelEditor
