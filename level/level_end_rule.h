#pragma once
// What a level needs to be able to end: a finish the runner can reach. The game refuses a level
// file without one, and the level checker reports the same faults.
#include <string>
#include <string_view>
#include <vector>

#include "level/level_data.h"

namespace Corvane::Tools::LevelEditor {

class LevelEndRule {
  public:
    struct Fault {
        std::string where;  // "levelObjects[3] (Finish).ActiveSelf"; empty for the level as a whole
        std::string message;
        std::string ToString() const { return where.empty() ? message : where + ": " + message; }
    };
    // A finish scaled past these on any axis has a trigger the runner never meets, or one no
    // float can place.
    static constexpr float kMinScale = 0.01f;
    static constexpr float kMaxScale = 1000.0f;

    // Every fault of `level` whose finish template is named `finish`: none placed, or none that
    // is active and sensibly scaled.
    static std::vector<Fault> Check(const LevelData& level, std::string_view finish);
};

}  // namespace Corvane::Tools::LevelEditor
