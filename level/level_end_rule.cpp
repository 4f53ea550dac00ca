/*
 * Looks at every object named as the finish and gathers why it can't be reached, then drops all
 * those faults if at least one finish is usable.
 */
#include "level/level_end_rule.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvane::Tools::LevelEditor {

std::vector<LevelEndRule::Fault> LevelEndRule::Check(const LevelData& level, std::string_view finish) {
    std::vector<Fault> faults;
    bool placed = false;
    bool reachable = false;
    for (size_t i = 0; i < level.levelObjects.size(); ++i) {
        const LevelObject& o = level.levelObjects[i];
        if (o.Object != finish) continue;
        placed = true;
        const std::string where = fmt::format("levelObjects[{}] ({})", i, o.Object);
        bool usable = true;
        if (!o.ActiveSelf) {
            faults.push_back(
                {where + ".ActiveSelf", fmt::format("an inactive {} can never be reached", finish)});
            usable = false;
        }
        const glm::vec3 s = o.RootTransfrom.LocalScale;
        for (int axis = 0; axis < 3; ++axis) {
            // The size is tested without its sign, so a mirrored finish at scale -1 passes;
            // infinity and NaN do not. The loop breaks at the first bad axis, giving at most one
            // scale fault per finish.
            const float a = std::fabs(s[axis]);
            if (std::isfinite(a) && a >= kMinScale && a <= kMaxScale) continue;
            faults.push_back({fmt::format("{}.RootTransfrom.LocalScale.{}", where, "xyz"[axis]),
                              fmt::format("scale {:g} leaves no {} to reach (at least {:g}, at most {:g})",
                                          s[axis], finish, kMinScale, kMaxScale)});
            usable = false;
            break;
        }
        // One usable finish sets this for good: an inactive one beside it then leaves no fault,
        // while an inactive one alone keeps its own.
        reachable = reachable || usable;
    }
    if (!placed) faults.push_back({"", fmt::format("no {}: every level needs one", finish)});
    // One usable finish is enough; a level with only unusable ones has its faults said above.
    if (reachable) faults.clear();
    return faults;
}

}  // namespace Corvane::Tools::LevelEditor
