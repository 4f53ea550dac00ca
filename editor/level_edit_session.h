#pragma once
// One level being edited: the commands that change it (place, move, set a parameter, scale,
// delete), each undoable, and what the level checker says of it. The level is kept as the file's
// own JSON, so a level opened and saved untouched comes out byte for byte as it went in. Scripts
// (--editor-script) and the editor window drive the same commands.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_diagnostic.h"
#include "level/template_reference.h"
#include "platform/io/json_record.h"

namespace platform {
class TemplateLibrary;
}

namespace editor {

// What a command did: nothing on success; else why it did nothing.
struct EditResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

class LevelEditSession {
  public:
    explicit LevelEditSession(std::vector<Corvane::Tools::LevelEditor::TemplateReference> reference,
                              const platform::TemplateLibrary* templates = nullptr);

    // Replaces the level with the text of a level file (its undo history goes too). A text that
    // is no level file (bad JSON, no levelObjects list) is refused and the level kept.
    EditResult Open(std::string_view text);
    // An empty level.
    void New();

    // A new object of `templateName` at track z and x, at scale 1, with its template's
    // parameters, appended as the last object.
    EditResult Place(const std::string& templateName, float z, float x);
    EditResult Move(std::size_t index, float z, float x);
    // Sets the parameter `member` of object `index` from a JSON value; an enum also takes a value
    // name ("RANGE" or RANGE). A value of the wrong type or range is refused.
    EditResult Set(std::size_t index, const std::string& member, std::string_view valueJson);
    EditResult Scale(std::size_t index, float scale);
    EditResult Delete(std::size_t index);
    // A copy of object `index` (its template, parameters, scale and flag) at track z and x,
    // appended as the last object.
    EditResult Duplicate(std::size_t index, float z, float x);
    EditResult Undo();
    EditResult Redo();

    std::vector<Corvane::Tools::LevelEditor::LevelDiagnostic> Check() const;
    // The level file's text, as saved.
    std::string Text() const;
    std::size_t size() const;
    // The level as it stands: the file's JSON object, with its "levelObjects" list.
    const platform::Json& level() const { return level_; }
    const std::vector<Corvane::Tools::LevelEditor::TemplateReference>& reference() const {
        return reference_;
    }

  private:
    EditResult Checked(std::size_t index, platform::Json*& object);
    void Changed(platform::Json before);
    const Corvane::Tools::LevelEditor::TemplateReference* Find(std::string_view name) const;

    std::vector<Corvane::Tools::LevelEditor::TemplateReference> reference_;
    const platform::TemplateLibrary* templates_;
    platform::Json level_;
    std::vector<platform::Json> undo_;
    std::vector<platform::Json> redo_;
};

}  // namespace editor
