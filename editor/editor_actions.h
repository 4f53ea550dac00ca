#pragma once
// What the editor window's controls do to the level: a click on the map places the template
// chosen in the palette, a drag moves the selected object, the buttons and shortcuts duplicate,
// delete, scale, set a parameter, undo and redo. Places snap to a half-metre grid; the selection
// follows each change. Every change is one command of the session, so each undoes in one step.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/level_edit_session.h"

namespace editor {

// One placed object as the window shows it.
struct PlacedObject {
    std::string templateName;
    float x = 0.0f, z = 0.0f;
    float scale = 1.0f;
    platform::Json parameters = platform::Json::object();  // ParametersJSON, parsed; {} when none
};

class EditorActions {
  public:
    static constexpr float kSnap = 0.5f;  // metres
    // How far along the track a duplicate lands after its original.
    static constexpr float kDuplicateStep = 4.0f;

    explicit EditorActions(LevelEditSession& session);

    static float Snap(float metres);

    EditResult PlaceAt(const std::string& templateName, float z, float x);
    // Where a drag by the pointer's travel (metres along and across the track) puts an object at
    // z and x: on the grid along each axis it travelled, and where it was along an axis it did not
    // (under half a step), so that a drag along the track keeps the object's lane.
    static std::pair<float, float> Dragged(float z, float x, float dz, float dx);
    // The end of a drag of the selected object: one move, or no change when it did not travel.
    EditResult DragSelectedBy(float dz, float dx);
    EditResult DuplicateSelected();
    EditResult DeleteSelected();
    EditResult ScaleSelected(float scale);
    EditResult SetSelected(const std::string& member, const std::string& valueJson);
    EditResult Undo();
    EditResult Redo();
    // After the level was replaced (opened, new).
    void Reset();

    void Select(std::optional<std::size_t> index);
    std::optional<std::size_t> selected() const { return selected_; }

    std::size_t size() const { return session_.size(); }
    PlacedObject Object(std::size_t index) const;
    // What the checker says, kept from the last change: of object `index`, and of the file.
    const std::vector<Corvane::Tools::LevelEditor::LevelDiagnostic>& diagnostics() const {
        return diagnostics_;
    }
    std::vector<const Corvane::Tools::LevelEditor::LevelDiagnostic*> DiagnosticsOf(
        std::optional<std::size_t> index) const;
    // Counts up with every change of the level (the window rebuilds its 3D view on it).
    int revision() const { return revision_; }
    LevelEditSession& session() { return session_; }

    // The object index a diagnostic names ("levelObjects[3] (Enemy).HP" gives 3).
    static std::optional<std::size_t> IndexNamed(const std::string& where);

  private:
    EditResult After(EditResult result, std::optional<std::size_t> select);
    void Refresh();

    LevelEditSession& session_;
    std::optional<std::size_t> selected_;
    std::vector<Corvane::Tools::LevelEditor::LevelDiagnostic> diagnostics_;
    int revision_ = 0;
};

}  // namespace editor
