#pragma once
// Checks a level file the way a designer wants it checked: every fault of the file at once, each
// naming the object (index and template) and the member, with the nearest valid name suggested
// for a typo. Errors make a level unusable or wrong (an unknown parameter silently does nothing,
// a colour out of range, no finish, a stair gate with no machine ahead); warnings are likely
// mistakes (an object off the track, two moving objects whose sweeps cross).
#include <string>
#include <string_view>
#include <vector>

#include "level/level_diagnostic.h"
#include "level/template_reference.h"

namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {

class LevelChecker {
  public:
    // The track a level's objects should stand on, in the level's frame.
    static constexpr float kTrackHalfWidth = 3.3f;

    // `templates` (optional) knows the other templates, so that an object naming a template that
    // exists but is not a level template is told apart from a misspelt one.
    explicit LevelChecker(std::vector<TemplateReference> reference,
                          const platform::TemplateLibrary* templates = nullptr);

    std::vector<LevelDiagnostic> Check(std::string_view text) const;

    // The nearest of `candidates` to `name`: the same name in another case, else one within a
    // few edits. Empty when nothing is close.
    static std::string Suggest(std::string_view name, const std::vector<std::string>& candidates);

  private:
    const TemplateReference* Find(std::string_view name) const;

    std::vector<TemplateReference> reference_;
    const platform::TemplateLibrary* templates_;
};

}  // namespace Corvane::Tools::LevelEditor
