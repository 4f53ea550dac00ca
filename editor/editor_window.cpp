/*
 * Draws the editor around the running game: the track map on the left, and the palette, selected
 * object, checker and built-in player on the right. Edits go through actions_, whose revision
 * number ties the parts together: compared with savedRevision_ it marks unsaved work, and compared
 * with shownRevision_ it tells Draw() to write the preview file and reload the scene. Draw() runs
 * once a frame, and the order of its steps decides whether a change shows in this frame or the
 * next. Results of commands end up in one status line through Report().
 */
#include "editor/editor_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "core/names.h"
#include "level/run_log.h"
#include "platform/backend/imgui/tool_gui.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace editor {
namespace {

using Corvane::Tools::LevelEditor::LevelDiagnostic;
using Corvane::Tools::LevelEditor::ParameterReference;
using Corvane::Tools::LevelEditor::TemplateReference;

// The width of both side panels in pixels; the map's scale is derived from it.
constexpr float kPanelWidth = 330.0f;
constexpr float kMapHalfWidth = 5.25f;  // metres either side of the track's middle the map shows
constexpr float kTrackHalfWidth = 3.3f;
// The middle of the conveyor, which is drawn 0.6 m wide and so lies between the track's edge at
// -3.3 and the map's at -5.25.
constexpr float kConveyorX = -4.25f;
constexpr float kMapBelowStart = 6.0f;  // metres shown before the start line
constexpr float kMapPastEnd = 25.0f;
constexpr uint32_t kError = 0xFF6B6BFF;
constexpr uint32_t kWarning = 0xFFD23FFF;

// The palette's colour of a template on the map.
uint32_t ColourOf(const std::string& name) {
    if (name == "MultiplierGate") return 0x2ED573C0;
    if (name == "StairGate") return 0xFF9F1CC0;
    if (name == "StairSequence") return 0xFFB347A0;
    if (name == "SpeedModifier") return 0x6EC6FFA0;
    if (name == "LevelBlock") return 0x3DDC84C0;
    if (name == "WeaponBlock") return 0xA66CFFC0;
    if (name == "Enemy") return 0xE84393D0;
    if (name == "Finish") return 0xFFC93C80;
    // rfind() from position 0 tests for a prefix, so all names that begin with "Obstacle" share
    // this colour.
    if (name.rfind("Obstacle", 0) == 0) return 0xFF4757C0;
    return 0x9AA5B1C0;
}

const TemplateReference* Find(const std::vector<TemplateReference>& reference, const std::string& name) {
    // Gives null for a name the reference does not hold, which a level file may contain; callers
    // have to allow for it.
    for (const TemplateReference& t : reference)
        if (t.record.name == name) return &t;
    return nullptr;
}

// The room an object of this template takes around its origin at scale 1, in metres: across the
// track (x) and along it (z). Measured rooms need not be centred on the origin (the finish row runs
// ahead of its line).
struct Footprint {
    // The default is a square of 1 m, used when nothing is known about the template's size.
    float left = -0.5f, right = 0.5f, back = -0.5f, front = 0.5f;
};

Footprint FootprintOf(const TemplateReference* t) {
    if (!t) return {};
    // A declared footprint goes before the measured one and is centred on the origin.
    if (t->record.footprint.declared()) {
        const float w = t->record.footprint.reach(), d = std::max(0.3f, t->record.footprint.halfDepth);
        return {-w, w, -d, d};
    }
    const glm::vec3 c = t->measured.center, e = t->measured.extents;
    if (e.x <= 0.0f && e.z <= 0.0f) return {};
    // Extents count from the centre, so a centre z of 2 with an extent of 3 runs from -1 to 5. The
    // minimum of 0.3 keeps a thin object at least 0.6 m wide and deep on the map, enough to see
    // and click.
    const float w = std::max(0.3f, e.x), d = std::max(0.3f, e.z);
    return {c.x - w, c.x + w, c.z - d, c.z + d};
}

std::string Shortened(const std::string& text, size_t most) {
    // The length is in bytes: with `most` at 34, a longer text keeps its first 33 and gets the
    // ellipsis.
    return text.size() <= most ? text : text.substr(0, most - 1) + "…";
}

// A parameter's valid values or range, and its units, for the field's note.
std::string Allowed(const ParameterReference& p) {
    const auto& d = p.description;
    std::string out;
    // Named values go before a range and are listed with their position, which is the number
    // DrawSelected() stores for an enum.
    if (!d.values.empty()) {
        for (size_t i = 0; i < d.values.size(); ++i)
            out += fmt::format("{}{} {}", i ? ", " : "", i, d.values[i]);
    } else if (d.min && d.max) {
        out = fmt::format("{:g} … {:g}", *d.min, *d.max);
    } else if (d.min) {
        out = fmt::format("at least {:g}", *d.min);
    } else if (d.max) {
        out = fmt::format("at most {:g}", *d.max);
    }
    // For the type "number" with a range of 0 to 10 and the unit m, this gives "number: 0 … 10;
    // m"; without a range or units the type stands alone.
    if (!d.units.empty()) out += (out.empty() ? "" : "; ") + d.units;
    return out.empty() ? p.type : p.type + ": " + out;
}

}  // namespace

EditorWindow::EditorWindow(platform::Engine& engine, LevelEditSession& session, EditorScript& files,
                           EditorWindowSetup setup)
    : engine_(engine), session_(session), files_(files), setup_(std::move(setup)), actions_(session) {
    // The level as it was handed over counts as saved. The EditorActions constructor has already
    // counted its first revision, so the number is taken from there.
    savedRevision_ = actions_.revision();
}

void EditorWindow::Report(const EditResult& result, const std::string& done) {
    // Decides the colour of the status line in DrawToolbar(); `done` is dropped when the command
    // failed.
    statusIsError_ = !result.ok();
    status_ = result.ok() ? done : result.error;
}

void EditorWindow::ShowLevel() {
    // The text goes to the preview folder rather than the levels folder, so unsaved edits can be
    // shown and played while the saved file stays as it is.
    std::error_code ec;
    std::filesystem::create_directories(setup_.preview, ec);
    std::ofstream file(setup_.preview / fmt::format("Level {}.json", setup_.number),
                       std::ios::binary | std::ios::trunc);
    file << session_.Text();
    // Closed before the scene loads, so that the whole text is in the file by then.
    file.close();
    // Without this, Draw() would find the scene out of date and reload it in each frame.
    shownRevision_ = actions_.revision();
    engine_.scenes().LoadScene(setup_.gameScene);
}

void EditorWindow::Save() {
    // EditorScript::Save() writes its message for a console; it is caught here and loses its
    // newline to fit the status line.
    std::ostringstream out;
    const EditResult r = files_.Save(setup_.number, out);
    // A failed save leaves the old number, and with it the mark for unsaved changes.
    if (r.ok()) savedRevision_ = actions_.revision();
    std::string said = out.str();
    if (!said.empty() && said.back() == '\n') said.pop_back();
    Report(r, said);
}

void EditorWindow::StartPlaytest() {
    // From the level as it stands, at its start.
    if (shownRevision_ != actions_.revision()) ShowLevel();
    // From now on Draw() looks for the start control and presses it, and holds back reloads until
    // EndPlaytest().
    playing_ = true;
    status_ = "play-test: steer by dragging in the game view";
    statusIsError_ = false;
}

void EditorWindow::EndPlaytest() {
    playing_ = false;
    // Reloads even when nothing was edited, because the play-test has moved the scene on from its
    // start.
    ShowLevel();
    status_ = "back in the editor";
    statusIsError_ = false;
}

void EditorWindow::Shortcuts(platform::ToolGui& gui) {
    // Each press counts, also two within one frame.
    for (int n = gui.Shortcut('z'); n > 0; --n)
        Report(actions_.Undo(), "undone");
    for (int n = gui.Shortcut('y'); n > 0; --n)
        Report(actions_.Redo(), "redone");
    for (int n = gui.Shortcut('d'); n > 0; --n)
        Report(actions_.DuplicateSelected(), "duplicated");
    // Several presses in one frame save once, since a second save would write the same text.
    if (gui.Shortcut('s') > 0) Save();
}

void EditorWindow::Draw(platform::ToolGui& gui) {
    // Comes first, so that a run that has just ended shows its figures in this frame. It also
    // reaps the child.
    autoplay_.Poll();
    // A play-test presses the start control once the rebuilt level stands.
    if (playing_ && shownRevision_ == actions_.revision()) {
        // Tried in each frame of the play-test. A control that is missing or inactive is passed
        // over until a later frame, and the press waits for the scene's frameCount to exceed 1.
        if (platform::GameObject* play = engine_.scene().Find(Corvane::Core::Controls::PlayButton))
            if (auto* button = play->GetComponent<platform::Button>();
                button && play->activeInHierarchy() && engine_.scene().time().frameCount > 1)
                button->Press();
    }
    // Before the reload below, so that an undo by keyboard reaches the 3D view in this frame; a
    // change made in the panels reaches it in the next.
    Shortcuts(gui);
    // A reload during a play-test would start the scene over under the player, so edits made
    // meanwhile wait for EndPlaytest().
    if (!playing_ && shownRevision_ != actions_.revision()) ShowLevel();

    const float height = gui.DisplayHeight();
    if (gui.BeginPanel("Track", 0.0f, 0.0f, kPanelWidth, height)) {
        DrawToolbar(gui);
        gui.Separator();
        DrawMap(gui, 0.0f);
    }
    // Stands outside the `if`: the panel has to be ended also when BeginPanel() returned false.
    gui.EndPanel();
    if (gui.BeginPanel("Level objects", gui.DisplayWidth() - kPanelWidth, 0.0f, kPanelWidth, height)) {
        DrawPalette(gui);
        // Before the messages, so that they already tell of an edit made in these fields.
        DrawSelected(gui);
        DrawMessages(gui);
        DrawAutoplay(gui);
        DrawStatus(gui);
    }
    gui.EndPanel();
}

void EditorWindow::DrawToolbar(platform::ToolGui& gui) {
    // The revision counts up on undo as well, so undoing back to the saved text still shows the
    // mark.
    const bool dirty = savedRevision_ != actions_.revision();
    gui.Text(fmt::format("Level {}{} · {} objects", setup_.number, dirty ? " *" : "", actions_.size()));
    if (gui.Button("Undo")) Report(actions_.Undo(), "undone");
    gui.Tooltip("Ctrl+Z");
    gui.SameLine();
    if (gui.Button("Redo")) Report(actions_.Redo(), "redone");
    gui.Tooltip("Ctrl+Y");
    gui.SameLine();
    // Ctrl+S does not pass through this condition; there EditorScript::Save() gives the refusal.
    if (gui.Button("Save", setup_.levels.has_value())) Save();
    gui.Tooltip(setup_.levels
                    ? fmt::format("Ctrl+S: {}/Level {}.json", setup_.levels->string(), setup_.number)
                    : std::string("saving needs --levels DIR"));
    gui.SameLine();
    if (!playing_) {
        if (gui.Button("Play-test")) StartPlaytest();
        gui.Tooltip("Play the level in the game view; Back returns here");
    } else if (gui.Button("Back")) {
        EndPlaytest();
    }
    // One line always, so that the map below does not move as messages come and go.
    const std::string line = status_.empty() ? std::string(" ") : Shortened(status_, 34);
    if (statusIsError_)
        gui.TextColoured(kError, line);
    else
        gui.TextDim(line);
    // The same limit as the cut above, so the tooltip appears just when the line was shortened.
    if (status_.size() > 34) gui.Tooltip(status_);
}

void EditorWindow::DrawStatus(platform::ToolGui& gui) {
    // The game refuses a level only for what the checker calls an error, which is listed above; a
    // refusal for anything else is said here.
    const bool errors = std::any_of(actions_.diagnostics().begin(), actions_.diagnostics().end(),
                                    [](const LevelDiagnostic& d) { return d.isError(); });
    if (const auto* log = Corvane::Tools::LevelEditor::RunLog::Of(engine_.scene());
        log && !log->levelFault().empty() && !errors)
        gui.TextColoured(kError, "3D view: " + log->levelFault());
}

void EditorWindow::DrawMap(platform::ToolGui& gui, float height) {
    const auto& reference = session_.reference();
    // The map covers at least 60 m of track and grows with the furthest object: one at z 100 puts
    // the top at 125.
    float zEnd = 60.0f;
    for (size_t i = 0; i < actions_.size(); ++i)
        zEnd = std::max(zEnd, actions_.Object(i).z);
    const float zTop = zEnd + kMapPastEnd;
    gui.BeginScrolled("map", 0.0f, height);
    // 296 of the panel's 330 pixels over 10.5 m give about 28.2 pixels per metre; a top at 125
    // then makes a canvas of about 3693 pixels.
    const float width = kPanelWidth - 34.0f;
    const float scale = width / (2.0f * kMapHalfWidth);  // pixels per metre
    const float canvasHeight = (zTop + kMapBelowStart) * scale;
    // sx and sy turn metres into canvas pixels, and worldX and worldZ turn them back, so each pair
    // has to change together. z grows up the map while pixels grow down: sy(zTop) is 0.
    auto sx = [&](float x) { return width * 0.5f + x * scale; };
    auto sy = [&](float z) { return (zTop - z) * scale; };
    auto worldX = [&](float px) { return (px - width * 0.5f) / scale; };
    auto worldZ = [&](float py) { return zTop - py / scale; };

    const platform::ToolGui::Canvas c = gui.BeginCanvas("track", width, canvasHeight);
    // The track, its rails, the conveyor, a line every 5 m and the start.
    gui.FillRect(sx(-kMapHalfWidth), 0, sx(kMapHalfWidth), canvasHeight, 0x2A3138FF);
    gui.FillRect(sx(-kTrackHalfWidth), 0, sx(kTrackHalfWidth), canvasHeight, 0x4A4F57FF);
    gui.Line(sx(kConveyorX), 0, sx(kConveyorX), canvasHeight, 0x5B6573FF, 0.6f * scale);
    for (int z = 0; z <= static_cast<int>(zTop); z += 5) {
        const bool major = z % 10 == 0;
        gui.Line(sx(-kTrackHalfWidth), sy(static_cast<float>(z)), sx(kTrackHalfWidth),
                 sy(static_cast<float>(z)), major ? 0x8A919AFF : 0x60666EFF, 1.0f);
        if (major)
            gui.Label(sx(kTrackHalfWidth) + 3, sy(static_cast<float>(z)) - 8, 0xC9B8A8FF,
                      fmt::format("{}", z));
    }
    gui.Line(sx(-kTrackHalfWidth), sy(0), sx(kTrackHalfWidth), sy(0), 0xFFFFFFFF, 2.0f);
    gui.Label(sx(-kTrackHalfWidth) + 2, sy(0) + 2, 0xFFFFFFFF, "start");

    // Which object is under the pointer: the smallest there, so that one standing in a large room
    // (the finish area) can still be picked.
    std::optional<size_t> under;
    float underArea = 0.0f;
    for (size_t i = 0; i < actions_.size(); ++i) {
        PlacedObject o = actions_.Object(i);
        // The level keeps the old place until the button is released, so the object under the
        // pointer is drawn where the drag has brought it. That way a whole drag is one undo step.
        if (dragging_ && actions_.selected() == i) {
            o.z = dragZ_;
            o.x = dragX_;
        }
        const Footprint f = FootprintOf(Find(reference, o.templateName));
        // The footprint's offsets grow with the object's scale, its origin does not move. y0 is
        // the front edge, as the larger z lies higher on the map.
        const float x0 = sx(o.x + f.left * o.scale), x1 = sx(o.x + f.right * o.scale);
        const float y0 = sy(o.z + f.front * o.scale), y1 = sy(o.z + f.back * o.scale);
        // Above the footprint, or just above the origin of a long one.
        const float labelY = std::max(y0, sy(o.z) - 24.0f) - 16.0f;
        const bool selected = actions_.selected() == i;
        gui.FillRect(x0, y0, x1, y1, ColourOf(o.templateName));
        gui.OutlineRect(x0, y0, x1, y1, selected ? 0xFFFFFFFF : 0x1E272EFF, selected ? 3.0f : 1.0f);
        gui.Line(sx(o.x) - 3, sy(o.z), sx(o.x) + 3, sy(o.z), 0xFFFFFFFF, 1.0f);
        // The template's name where it fits over the footprint (about 8 px a letter), else the
        // index alone; the pointer's object always shows its name.
        const std::string full = fmt::format("{} {}", i, o.templateName);
        // The area reaches up to the label, so pointing at the name counts as pointing at the
        // object.
        const bool hovered =
            c.hovered && c.pointerX >= x0 && c.pointerX <= x1 && c.pointerY >= labelY && c.pointerY <= y1;
        // "12 Enemy" has 8 letters, or 64 pixels, and fits from a width of 40 pixels, about 1.4 m.
        const bool fits = static_cast<float>(full.size()) * 8.0f <= x1 - x0 + 24.0f;
        gui.Label(x0 + 2, labelY, 0xFFFFFFFF, fits || hovered || selected ? full : std::to_string(i));
        // What the checker says of it, beside it.
        float line = y1 + 1;
        // Further findings on the same object go below one another, 15 pixels apart.
        for (const LevelDiagnostic* d : actions_.DiagnosticsOf(i)) {
            gui.Label(2, line, d->isError() ? kError : kWarning,
                      fmt::format("! {}: {}", i, Shortened(d->message, 38)));
            line += 15;
        }
        // The label's strip is left out of the area. Of two objects with equal areas the one with
        // the lower index is kept.
        const float area = (x1 - x0) * (y1 - y0);
        if (c.pointerX >= x0 && c.pointerX <= x1 && c.pointerY >= labelY && c.pointerY <= y1 &&
            (!under || area < underArea)) {
            under = i;
            underArea = area;
        }
    }
    const float pz = worldZ(c.pointerY), px = worldX(c.pointerX);
    if (c.hovered && !chosenTemplate_.empty()) {
        // Where the click would place the palette's choice.
        const Footprint f = FootprintOf(Find(reference, chosenTemplate_));
        // PlaceAt() snaps in the same way, so the outline shows the place the object will get.
        const float z = EditorActions::Snap(pz), x = EditorActions::Snap(px);
        gui.OutlineRect(sx(x + f.left), sy(z + f.front), sx(x + f.right), sy(z + f.back), 0xFFFFFFA0, 2.0f);
        gui.Label(sx(x + f.left), sy(z + f.back) + 2, 0xFFFFFFFF, fmt::format("z {:g}  x {:g}", z, x));
    }
    if (c.pressed) {
        if (!chosenTemplate_.empty()) {
            Report(actions_.PlaceAt(chosenTemplate_, pz, px),
                   fmt::format("placed {} at z {:g}, x {:g}", chosenTemplate_, EditorActions::Snap(pz),
                               EditorActions::Snap(px)));
            // One pick places one object; the choice is dropped also when the placing was refused.
            chosenTemplate_.clear();
        } else {
            // A click on empty track clears the selection, because `under` is then empty.
            actions_.Select(under);
            if (under) {
                const PlacedObject o = actions_.Object(*under);
                dragging_ = true;
                // The drag is measured from the point that was grabbed, not from the object's
                // origin, so an object taken by its edge does not jump to the pointer.
                grabZ_ = pz;
                grabX_ = px;
                dragZ_ = o.z;
                dragX_ = o.x;
            }
        }
    }
    if (dragging_ && c.held && actions_.selected()) {
        const PlacedObject o = actions_.Object(*actions_.selected());
        // An object at z 10 grabbed at 10.4 and pulled to 12.4 has travelled 2, and is shown at
        // 12.
        std::tie(dragZ_, dragX_) = EditorActions::Dragged(o.z, o.x, pz - grabZ_, px - grabX_);
        gui.Label(sx(dragX_) + 6, sy(dragZ_) - 7, 0xFFFFFFFF, fmt::format("z {:g}  x {:g}", dragZ_, dragX_));
    }
    // Comes after the press is handled, so a click that starts and ends in one frame is completed
    // here too.
    if (dragging_ && (c.released || !c.held)) {
        dragging_ = false;
        const size_t index = *actions_.selected();
        const PlacedObject before = actions_.Object(index);
        // Uses the same travel and the same rule as the preview, so the object lands where it was
        // last drawn.
        const EditResult r = actions_.DragSelectedBy(pz - grabZ_, px - grabX_);
        const PlacedObject after = actions_.Object(index);
        // A click that merely selects leaves the status line as it was.
        if (!r.ok() || before.z != after.z || before.x != after.x)
            Report(r, fmt::format("moved {} to z {:g}, x {:g}", index, after.z, after.x));
    }
    gui.EndCanvas();
    // The map opens at the start of the track, which is at its bottom.
    if (!scrolledToStart_) {
        // A canvas of 3693 pixels in a window of 800 scrolls to 2933. Done once, since doing it
        // again would undo the user's own scrolling.
        gui.SetScrollY(std::max(0.0f, canvasHeight - gui.DisplayHeight() + 40.0f));
        scrolledToStart_ = true;
    }
    gui.EndScrolled();
}

void EditorWindow::DrawPalette(platform::ToolGui& gui) {
    gui.Heading("Templates");
    gui.TextDim("Pick one, then click on the track to place it.");
    for (const TemplateReference& t : session_.reference()) {
        // Picking the chosen template again clears the choice, after which clicks on the track
        // select objects again.
        if (gui.Selectable(t.record.name, chosenTemplate_ == t.record.name))
            chosenTemplate_ = chosenTemplate_ == t.record.name ? std::string() : t.record.name;
        gui.Tooltip(t.record.effect);
    }
}

void EditorWindow::DrawSelected(platform::ToolGui& gui) {
    gui.Separator();
    if (!actions_.selected()) {
        gui.Heading("No object selected");
        gui.TextDim("Click an object on the track; drag it to move it (0.5 m snap).");
        return;
    }
    const size_t index = *actions_.selected();
    // A copy taken before the fields are drawn: an edit below shows in it from the next frame on.
    const PlacedObject o = actions_.Object(index);
    gui.Heading(fmt::format("{} {}", index, o.templateName));
    gui.Text(fmt::format("z {:g}  x {:g}", o.z, o.x));
    float scale = o.scale;
    // The field changes the local number, which goes to the level only when the field reports a
    // change.
    if (gui.InputFloat("scale", scale, 0.1f)) Report(actions_.ScaleSelected(scale), "scaled");
    if (gui.Button("Duplicate")) Report(actions_.DuplicateSelected(), "duplicated");
    gui.Tooltip("Ctrl+D: a copy 4 m further on");
    gui.SameLine();
    if (gui.Button("Delete")) Report(actions_.DeleteSelected(), fmt::format("deleted {}", index));
    const TemplateReference* t = Find(session_.reference(), o.templateName);
    // A template the reference does not know has no parameter fields, but can still be scaled,
    // duplicated and deleted.
    if (!t) return;
    int id = 0;
    for (const ParameterReference& p : t->parameters) {
        const std::string& name = p.description.name;
        // A parameter the object does not set shows the template's default, which is not written
        // into the object until the field is changed. A default that does not parse counts as
        // null.
        platform::Json value;
        if (o.parameters.contains(name))
            value = o.parameters[name];
        else if (!platform::ParseJson(p.defaultJson, value))
            value = nullptr;
        // Labels alone need not tell the fields apart, so each gets an id of its own; PopId() at
        // the end of the loop has to match.
        gui.PushId(id++);
        EditResult r;
        bool changed = false;
        // Whatever the field, SetSelected() receives JSON text: "true" for a checkbox, the
        // position in the list for an enum.
        if (p.type == "bool") {
            bool v = value.is_boolean() && value.get<bool>();
            if ((changed = gui.Checkbox(name, v))) r = actions_.SetSelected(name, v ? "true" : "false");
        } else if (p.type == "integer") {
            int v = value.is_number() ? value.get<int>() : 0;
            if ((changed = gui.InputInt(name, v))) r = actions_.SetSelected(name, std::to_string(v));
        } else if (p.type == "number") {
            float v = value.is_number() ? value.get<float>() : 0.0f;
            if ((changed = gui.InputFloat(name, v, 0.5f)))
                r = actions_.SetSelected(name, fmt::format("{}", v));
        } else if (p.type == "enum") {
            int v = value.is_number() ? value.get<int>() : 0;
            if ((changed = gui.Combo(name, v, p.description.values)))
                r = actions_.SetSelected(name, std::to_string(v));
        } else {
            // Other types are edited as raw JSON, so a string shows with its quotes and needs them
            // when typed. Null shows as an empty field.
            std::string text = value.is_null() ? std::string() : value.dump();
            if ((changed = gui.InputText(name, text))) r = actions_.SetSelected(name, text);
        }
        gui.Tooltip(p.description.meaning);
        gui.TextDim(fmt::format("{} ({})", Shortened(p.description.meaning, 90), Allowed(p)));
        if (changed) Report(r, fmt::format("{} set", name));
        gui.PopId();
    }
}

void EditorWindow::DrawMessages(platform::ToolGui& gui) {
    gui.Separator();
    // A reference into actions_, which an edit replaces. The loop below changes the selection
    // alone; a command that edits the level must not be called from it.
    const auto& all = actions_.diagnostics();
    int errors = 0;
    for (const LevelDiagnostic& d : all)
        errors += d.isError() ? 1 : 0;
    gui.Heading(all.empty() ? std::string("Checker: clean")
                            : fmt::format("Checker: {} error{}, {} warning{}", errors, errors == 1 ? "" : "s",
                                          all.size() - errors, all.size() - errors == 1 ? "" : "s"));
    // Starts well above the ids that DrawSelected() counts from 0 in the same panel.
    int id = 1000;
    for (const LevelDiagnostic& d : all) {
        gui.PushId(id++);
        const std::optional<size_t> index = EditorActions::IndexNamed(d.where);
        const std::string text = fmt::format("{}: {}{}", d.isError() ? "error" : "warning",
                                             d.where.empty() ? "" : d.where + ": ", d.message);
        // A finding that names no object gets its text but no entry to click.
        if (index) {
            if (gui.Selectable(fmt::format("{} {}", *index, actions_.Object(*index).templateName),
                               actions_.selected() == index))
                actions_.Select(index);
        }
        gui.TextColoured(d.isError() ? kError : kWarning, text);
        gui.PopId();
    }
}

void EditorWindow::DrawAutoplay(platform::ToolGui& gui) {
    gui.Separator();
    gui.Heading("Built-in player");
    if (autoplay_.running()) {
        gui.TextDim("playing the level…");
    } else if (gui.Button("Run the built-in player")) {
        // Writes the level as it stands, unsaved edits included, into the folder that the child is
        // told to read.
        ShowLevel();
        // Beside the preview folder rather than in it: a folder named "preview" gives
        // "preview-autoplay.json".
        const std::filesystem::path report =
            setup_.preview.parent_path() / (setup_.preview.filename().string() + "-autoplay.json");
        if (!autoplay_.Start(setup_.program, setup_.preview, setup_.number, setup_.assets, report))
            Report({autoplay_.error()}, "");
    }
    // The figures stay until the next run starts, also when the level has been edited since. A run
    // that left a report but exited with an error shows both lines.
    if (autoplay_.row()) gui.TextWrapped(autoplay_.row()->ToString());
    if (!autoplay_.error().empty()) gui.TextColoured(kError, autoplay_.error());
}

}  // namespace editor
