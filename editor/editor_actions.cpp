/*
 * Turns the window's gestures into session commands and keeps what the window shows in step with
 * the level. Most commands pass their result through After(), which on success sets the selection
 * and calls Refresh() to run the checker again and count the revision up. Places are read back
 * from the level's JSON by Object() at each call, so no second copy of the objects has to be kept
 * current.
 */
#include "editor/editor_actions.h"

#include <cmath>
#include <cstdlib>

namespace editor {

using Corvane::Tools::LevelEditor::LevelDiagnostic;

EditorActions::EditorActions(LevelEditSession& session) : session_(session) {
    Refresh();
}

float EditorActions::Snap(float metres) {
    // Halves round away from zero: 1.25 / 0.5 = 2.5 rounds to 3 and gives 1.5. A value such as
    // -0.2 rounds to -0, which compares equal to 0 and is replaced by it.
    const float snapped = std::round(metres / kSnap) * kSnap;
    return snapped == 0.0f ? 0.0f : snapped;  // no "-0" in the file
}

void EditorActions::Refresh() {
    diagnostics_ = session_.Check();
    ++revision_;
    // An undo or a delete can leave fewer objects than the selected index needs.
    if (selected_ && *selected_ >= session_.size()) selected_.reset();
}

EditResult EditorActions::After(EditResult result, std::optional<std::size_t> select) {
    // A refused command leaves the selection, the diagnostics and the revision as they were.
    if (!result.ok()) return result;
    selected_ = select;
    Refresh();
    return result;
}

void EditorActions::Reset() {
    selected_.reset();
    Refresh();
}

void EditorActions::Select(std::optional<std::size_t> index) {
    selected_ = index && *index < session_.size() ? index : std::nullopt;
}

EditResult EditorActions::PlaceAt(const std::string& templateName, float z, float x) {
    return After(session_.Place(templateName, Snap(z), Snap(x)), session_.size());
}

std::pair<float, float> EditorActions::Dragged(float z, float x, float dz, float dx) {
    const auto axis = [](float at, float travel) {
        // Under 0.25 m of travel the old value is returned unsnapped: from x 1.3, a travel of 0.1
        // leaves 1.3, while from z 10 a travel of 2.1 gives 12.
        return std::abs(travel) < kSnap * 0.5f ? at : Snap(at + travel);
    };
    return {axis(z, dz), axis(x, dx)};
}

EditResult EditorActions::DragSelectedBy(float dz, float dx) {
    if (!selected_) return {"nothing selected"};
    const PlacedObject o = Object(*selected_);
    const auto [z, x] = Dragged(o.z, o.x, dz, dx);
    // A click that did not move it is no change.
    if (z == o.z && x == o.x) return {};
    return After(session_.Move(*selected_, z, x), selected_);
}

EditResult EditorActions::DuplicateSelected() {
    if (!selected_) return {"nothing selected"};
    const PlacedObject o = Object(*selected_);
    return After(session_.Duplicate(*selected_, Snap(o.z + kDuplicateStep), o.x), session_.size());
}

EditResult EditorActions::DeleteSelected() {
    if (!selected_) return {"nothing selected"};
    return After(session_.Delete(*selected_), std::nullopt);
}

EditResult EditorActions::ScaleSelected(float scale) {
    if (!selected_) return {"nothing selected"};
    return After(session_.Scale(*selected_, scale), selected_);
}

EditResult EditorActions::SetSelected(const std::string& member, const std::string& valueJson) {
    if (!selected_) return {"nothing selected"};
    return After(session_.Set(*selected_, member, valueJson), selected_);
}

EditResult EditorActions::Undo() {
    // The selection stays on the same index when it still exists.
    return After(session_.Undo(), selected_);
}

EditResult EditorActions::Redo() {
    return After(session_.Redo(), selected_);
}

PlacedObject EditorActions::Object(std::size_t index) const {
    PlacedObject o;
    const platform::Json& objects = session_.level()["levelObjects"];
    // An index past the end, or an entry that is no object, gives the defaults of PlacedObject.
    if (index >= objects.size() || !objects[index].is_object()) return o;
    const platform::Json& object = objects[index];
    if (object.contains("Object") && object["Object"].is_string()) o.templateName = object["Object"];
    auto number = [](const platform::Json& j, const char* key, float fallback) {
        return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
    };
    if (object.contains("RootTransfrom") && object["RootTransfrom"].is_object()) {
        const platform::Json& t = object["RootTransfrom"];
        if (t.contains("LocalPosition")) {
            o.x = number(t["LocalPosition"], "x", 0.0f);
            o.z = number(t["LocalPosition"], "z", 0.0f);
        }
        // One number stands for the whole scale, taken from x.
        if (t.contains("LocalScale")) o.scale = number(t["LocalScale"], "x", 1.0f);
    }
    // The parameters are JSON text inside a JSON string, hence the second parse; text that does
    // not parse leaves {}.
    if (object.contains("ParametersJSON") && object["ParametersJSON"].is_string()) {
        platform::Json params;
        if (platform::ParseJson(object["ParametersJSON"].get<std::string>(), params) && params.is_object())
            o.parameters = std::move(params);
    }
    return o;
}

std::optional<std::size_t> EditorActions::IndexNamed(const std::string& where) {
    static constexpr std::string_view kPrefix = "levelObjects[";
    if (where.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    char* end = nullptr;
    const unsigned long index = std::strtoul(where.c_str() + kPrefix.size(), &end, 10);
    // Refuses "levelObjects[]", which has no digits, and "levelObjects[3", which is not closed.
    if (end == where.c_str() + kPrefix.size() || *end != ']') return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::vector<const LevelDiagnostic*> EditorActions::DiagnosticsOf(std::optional<std::size_t> index) const {
    // No index matches the diagnostics that name no object. The pointers lead into diagnostics_,
    // so they last until the next Refresh().
    std::vector<const LevelDiagnostic*> found;
    for (const LevelDiagnostic& d : diagnostics_)
        if (IndexNamed(d.where) == index) found.push_back(&d);
    return found;
}

}  // namespace editor
