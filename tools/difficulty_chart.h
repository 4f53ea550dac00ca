#pragma once
// The difficulty curve of a level folder as a picture: per level, the mean finish slot reached
// (blue, left axis) and the mean money earned (orange, right axis) over its seeds, flagged levels
// marked red under the axis. Drawn into a texture by hand and written as PNG.
#include <memory>
#include <string>
#include <vector>

#include "tools/level_report.h"

namespace platform {
class Texture;
}

namespace tools {

class DifficultyChart {
  public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    // The picture of `results`; any order, several seeds per level.
    static std::shared_ptr<platform::Texture> Draw(const std::vector<LevelResult>& results);
};

}  // namespace tools
