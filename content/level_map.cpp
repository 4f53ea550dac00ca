#include "content/level_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "core/names.h"
#include "gates/obstacle_controller.h"
#include "gates/stair_sequence.h"
#include "level/i_level_object.h"
#include "level/level_editor.h"
#include "level/level_object_marker.h"
#include "level/level_template_catalog.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/io/json_record.h"
#include "platform/motion/spline_path.h"
#include "platform/render/font.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer_component.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"

namespace content {
namespace {

namespace Templates = Corvane::Core::Templates;
using Corvane::Tools::LevelEditor::LevelEditor;
using Corvane::Tools::LevelEditor::LevelObjectMarker;
using Corvane::Tools::LevelEditor::LevelTemplateRecord;

constexpr float kPixelsPerMetre = 18.0f;
constexpr float kLabelPixels = 19.0f;   // em height of every label: digits and capitals 12 px tall
constexpr float kColumnLength = 60.0f;  // about this much track per column
// Across a column: the conveyor (x -4.25) and the track (±3.3) with its rails, then the gutter of
// labels.
constexpr float kLeft = -5.0f;
constexpr float kGutterLeft = 3.8f;
constexpr float kMinGutter = 6.0f, kMaxGutter = 15.0f;
// A level that reaches absurdly far (a slip of the keyboard) is cut here, not drawn on a page no
// renderer can hold.
constexpr int kMostColumns = 32;
// Heights above the track of what the map lays over it, all under the cameras at 200.
constexpr float kRoomHeight = 0.03f;  // under the grid
constexpr float kGridHeight = 0.06f;  // above the track, under most things on it
constexpr float kLinkHeight = 0.08f;  // on the grid: the objects a link passes stay in sight
constexpr float kOverHeight = 20.0f;  // over every object: lanes, slides and paths
constexpr float kLeaderHeight = 49.0f;
constexpr float kPaperHeight = 50.0f;  // the gutter's paper hides the scenery under it
constexpr float kTextHeight = 51.0f;

const glm::vec4 kMotion = Palette::Hex(0x5F27CD);
const glm::vec4 kLeader = Palette::Hex(0x57606F);
const glm::vec4 kPaper = Palette::Hex(0xFBF8F3);

float Metres(float pixels) {
    return pixels / kPixelsPerMetre;
}

platform::GameObject& Line(platform::Transform& parent, const glm::vec3& centre, const glm::vec3& size,
                           const glm::vec4& color) {
    platform::GameObject& line = Block(parent, "GridLine", centre, size, color);
    // Unlit, so that a line keeps its given colour whatever the lights do. Relies on Block giving
    // the object a MeshRenderer.
    line.GetComponent<platform::MeshRenderer>()->material().shader = "Unlit";
    return line;
}

// A flat stroke from `a` to `b` (x and z of each) at height `y`.
platform::GameObject* Segment(platform::Transform& parent, glm::vec2 a, glm::vec2 b, float y, float width,
                              const glm::vec4& color) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-4f) return nullptr;
    platform::GameObject& line =
        Line(parent, {(a.x + b.x) * 0.5f, y, (a.y + b.y) * 0.5f}, {width, 0.01f, length}, color);
    line.SetName("MapStroke");
    line.transform().SetLocalRotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0.0f, 1.0f, 0.0f)));
    return &line;
}

platform::TextMesh& Text(platform::Transform& parent, const std::string& name, const std::string& text,
                         const glm::vec3& position, const glm::vec4& color, bool outlined) {
    platform::GameObject& label = parent.scene().CreateGameObject(name, &parent);
    label.transform().SetLocalPosition(position);
    label.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    auto& mesh = label.AddComponent<platform::TextMesh>(text, Metres(kLabelPixels), color);
    if (outlined) {
        mesh.outlineColor = Palette::TextOutline;
        mesh.outlineWidth = Metres(1.5f);
    }
    return mesh;
}

// The room an obstacle's record declares, shaded on the track round it: the map shows moving parts
// where they start, and this where they reach.
void ShadeRoom(platform::Transform& grid, int index, const platform::Transform& object,
               const Corvane::Tools::LevelEditor::LevelFootprint& room) {
    platform::GameObject& shade = grid.scene().CreateGameObject(fmt::format("MapRoom {}", index), &grid);
    const glm::vec3 p = object.position();
    shade.transform().SetPosition({p.x, p.y + kRoomHeight, p.z});
    const glm::vec3 scale = glm::abs(object.lossyScale());
    shade.transform().SetLocalScale({scale.x, 1.0f, scale.z});
    auto mesh = room.round
                    ? platform::SharedMeshes::Cylinder(room.halfWidth, 0.01f, 48)
                    : platform::SharedMeshes::Cube({2.0f * room.reach(), 0.01f, 2.0f * room.halfDepth});
    shade.AddComponent<platform::MeshRenderer>(
        std::move(mesh),
        platform::Material("Transparent", glm::vec4(glm::vec3(Palette::GateNegative), 0.3f)));
}

// One placed object as the map reads it.
struct Placed {
    int index = -1;
    platform::Transform* transform = nullptr;
    const LevelTemplateRecord* record = nullptr;
    platform::Json parameters = platform::Json::object();  // as the object holds them

    std::string name() const { return transform->gameObject().name(); }
    glm::vec3 position() const { return transform->position(); }
    bool Flag(const std::string& member) const {
        const auto it = parameters.find(member);
        return !member.empty() && it != parameters.end() && it->is_boolean() && it->get<bool>();
    }
    double Number(const std::string& member, double otherwise = 0.0) const {
        const auto it = parameters.find(member);
        return it != parameters.end() && it->is_number() ? it->get<double>() : otherwise;
    }
    // An enum member by its value's name, when the record names them.
    std::string EnumName(const std::string& member) const {
        const int v = static_cast<int>(Number(member, -1.0));
        if (record)
            for (const auto& d : record->parameters)
                if (d.name == member && v >= 0 && v < static_cast<int>(d.values.size())) return d.values[v];
        return fmt::format("{}", v);
    }
};

std::string Num(double v) {
    return fmt::format("{:g}", v);
}

// What a designer looks for first on each object: a gate's value and Type, a block's or an
// enemy's hit points, a speed pad's factor, the machine a stair gate feeds.
std::string KeyValue(const Placed& o) {
    if (!o.record) return "";
    std::string text;
    if (o.record->selectedValue.declared()) {
        const auto& values = o.record->selectedValue.values;
        const int type = static_cast<int>(o.Number(o.record->selectedValue.selector, -1.0));
        if (type >= 0 && type < static_cast<int>(values.size()))
            text = fmt::format("{} {}", o.EnumName(o.record->selectedValue.selector),
                               Num(o.Number(values[type])));
    } else if (o.record->link.declared()) {
        text = fmt::format("to machine {}", Num(o.Number(o.record->link.parameter)));
    } else if (o.name() == Templates::StairSequence) {
        text = fmt::format("machine {}", Num(o.Number("machineID")));
    } else if (o.parameters.contains("health")) {
        text = fmt::format("HP {}", Num(o.Number("health")));
    } else if (o.parameters.contains("HP")) {
        text = fmt::format("HP {}", Num(o.Number("HP")));
    } else if (o.parameters.contains("Multiplier")) {
        text = fmt::format("speed x{}", Num(o.Number("Multiplier")));
    }
    if (o.parameters.contains("myWeapon")) text += " " + o.EnumName("myWeapon");
    if (o.Flag("isLockedGate")) text += " locked";
    return text;
}

bool Slides(const Placed& o) {
    const auto& m = o.record->motion;
    if (!m.enabledBy.empty() && !o.Flag(m.enabledBy)) return false;
    if (!o.Flag(m.slideBy)) return false;
    return m.slideOverridesPath || !o.Flag(m.pathBy);
}

bool FollowsPath(const Placed& o) {
    const auto& m = o.record->motion;
    if (!m.enabledBy.empty() && !o.Flag(m.enabledBy)) return false;
    if (!o.Flag(m.pathBy)) return false;
    return !m.slideOverridesPath || !o.Flag(m.slideBy);
}

// Where each moving object goes: a slide across the track, the curve of its path, the travel of a
// saw on its line.
void DrawMotion(platform::Transform& g, const Placed& o) {
    if (!o.record) return;
    const glm::vec3 p = o.position();
    const std::string name = fmt::format("MapMotion {}", o.index);
    auto stroke = [&](glm::vec2 a, glm::vec2 b) {
        if (platform::GameObject* line = Segment(g, a, b, kOverHeight, Metres(3.0f), kMotion))
            line->SetName(name);
    };
    auto across = [&](float from, float to) {
        stroke({from, p.z}, {to, p.z});
        for (float x : {from, to})
            stroke({x, p.z - 0.35f}, {x, p.z + 0.35f});
    };
    if (o.record->footprint.slide > 0.0f) {
        const float reach = o.record->footprint.slide * std::abs(o.transform->lossyScale().x);
        across(p.x - reach, p.x + reach);
    }
    if (!o.record->motion.declared()) return;
    if (Slides(o)) across(o.record->motion.slideFrom, o.record->motion.slideTo);
    if (!FollowsPath(o)) return;
    std::vector<glm::vec2> curve;
    auto* path = o.transform->gameObject().GetComponentInChildren<platform::SplinePath>(true);
    if (path && path->pointCount() >= 2) {
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) {
            const glm::vec3 q = path->EvaluatePosition(static_cast<double>(i) / kSteps);
            curve.push_back({q.x, q.z});
        }
    } else if (const auto it = o.parameters.find(o.record->motion.pathPoints);
               it != o.parameters.end() && it->is_array()) {
        const glm::vec3 s = o.transform->lossyScale();
        for (const auto& point : *it) {
            if (!point.is_object() || !point.contains("position")) continue;
            const auto& q = point["position"];
            if (q.value("x", platform::Json()).is_number() && q.value("z", platform::Json()).is_number())
                curve.push_back({p.x + q["x"].get<float>() * s.x, p.z + q["z"].get<float>() * s.z});
        }
    }
    for (size_t i = 1; i < curve.size(); ++i)
        stroke(curve[i - 1], curve[i]);
    if (!curve.empty()) {
        Line(g, {curve.front().x, kOverHeight, curve.front().y}, {0.3f, 0.01f, 0.3f}, kMotion);
        Line(g, {curve.back().x, kOverHeight, curve.back().y}, {0.3f, 0.01f, 0.3f}, kMotion);
    }
}

// A stair machine's lanes as bars across the track, each with the stairs it takes to fill.
void DrawLanes(platform::Transform& g, const Placed& o) {
    using Corvane::SequenceType;
    using Corvane::StairSequence;
    const glm::vec3 p = o.position();
    const float sx = o.transform->lossyScale().x;
    const auto layout = static_cast<SequenceType>(static_cast<int>(o.Number("mySequenceType")));
    const SequenceType lanes[] = {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH};
    const char* const capacities[] = {"numberBasicCapacity", "numberMidCapacity", "numberHighCapacity"};
    for (int k = 0; k < 3; ++k) {
        float x = 0.0f, width = 0.0f;
        if (!StairSequence::LaneGeometry(layout, lanes[k], x, width)) continue;
        const float cx = p.x + x * sx;
        Line(g, {cx, kOverHeight, p.z}, {width * std::abs(sx) - 0.2f, 0.01f, 1.0f},
             k % 2 == 0 ? Palette::StairEdge : Palette::StairGate)
            .SetName(fmt::format("MapLane {} {}", o.index, k));
        Text(g, fmt::format("MapCapacity {} {}", o.index, k), Num(o.Number(capacities[k])),
             {cx, kOverHeight + 0.1f, p.z}, Palette::TextLight, true);
    }
}

// A stair gate's line to the machine its stairs go to, drawn on the track under the objects it
// passes. The gate takes the last machine of its number in the level, as the run finds them, even
// one behind it (which the level checker warns about): the map shows where the stairs really go.
void DrawLinks(platform::Transform& g, const std::vector<Placed>& objects) {
    for (const Placed& gate : objects) {
        if (!gate.record || !gate.record->link.declared()) continue;
        const auto& link = gate.record->link;
        const double id = gate.Number(link.parameter, -1.0);
        const Placed* target = nullptr;
        for (const Placed& m : objects)
            if (m.name() == link.target && m.transform->gameObject().activeInHierarchy() &&
                m.Number(link.parameter, -2.0) == id)
                target = &m;
        if (!target) continue;
        const glm::vec3 a = gate.position(), b = target->position();
        if (platform::GameObject* line =
                Segment(g, {a.x, a.z}, {b.x, b.z - 0.5f}, kLinkHeight, Metres(3.0f), Palette::StairEdge))
            line->SetName(fmt::format("MapLink {} {}", gate.index, target->index));
    }
}

// A chequered band across the track where the finish row starts.
void DrawFinish(platform::Transform& g, float z) {
    constexpr float kSquare = 0.55f;
    int i = 0;
    for (float x = -3.3f + kSquare * 0.5f; x < 3.3f; x += kSquare, ++i)
        for (int row = 0; row < 2; ++row)
            Line(g, {x, kOverHeight, z + (row + 0.5f) * kSquare}, {kSquare, 0.01f, kSquare},
                 (i + row) % 2 == 0 ? Palette::TextOutline : Palette::TextLight);
}

// Centres for labels of `heights` stacked beside `anchors` (both in order along the run) within
// start … end: labels that would overlap move apart as a group round the middle of their anchors,
// so that each stays as near its object as its neighbours let it, in the same order.
std::vector<float> StackLabels(const std::vector<float>& anchors, const std::vector<float>& heights,
                               float start, float end) {
    struct Group {
        size_t first, count;
        float height;
        double wantedBottom;  // the sum, over its labels, of where each would put the group's bottom
        float bottom = 0.0f;
        void Place(float from, float to) {
            bottom = std::max(from, std::min(static_cast<float>(wantedBottom / count), to - height));
        }
    };
    std::vector<Group> groups;
    for (size_t j = 0; j < anchors.size(); ++j) {
        Group group{j, 1, heights[j], anchors[j] - heights[j] * 0.5};
        group.Place(start, end);
        while (!groups.empty() && groups.back().bottom + groups.back().height > group.bottom + 1e-4f) {
            const Group& below = groups.back();
            Group merged{
                below.first, below.count + group.count, below.height + group.height,
                below.wantedBottom + group.wantedBottom - group.count * static_cast<double>(below.height)};
            merged.Place(start, end);
            groups.pop_back();
            group = merged;
        }
        groups.push_back(group);
    }
    std::vector<float> centres(anchors.size());
    for (const Group& group : groups) {
        float z = group.bottom;
        for (size_t j = group.first; j < group.first + group.count; ++j) {
            centres[j] = z + heights[j] * 0.5f;
            z += heights[j];
        }
    }
    return centres;
}

}  // namespace

LevelMapView PrepareLevelMap(platform::Scene& scene) {
    LevelMapView view;
    auto* editor = scene.FindObjectOfType<LevelEditor>(true);
    platform::Transform* parent = editor ? editor->levelParent.get() : nullptr;

    std::vector<Placed> objects;
    if (parent)
        for (platform::Transform* child : parent->children()) {
            auto* marker = child->gameObject().GetComponent<LevelObjectMarker>();
            if (!marker) continue;
            Placed o;
            o.index = marker->index;
            o.transform = child;
            if (editor->catalog) o.record = editor->catalog->Find(child->gameObject().name());
            if (auto* actor =
                    child->gameObject().GetComponentInChildren<Corvane::Tools::LevelEditor::ILevelObject>())
                o.parameters = platform::Json::parse(actor->SaveParameters(), nullptr, false);
            if (!o.parameters.is_object()) o.parameters = platform::Json::object();
            // What the file gives over what the object holds (its template's values where the file is
            // silent): the map shows the file, not what the run may make of it.
            if (editor->levelData && o.index >= 0 &&
                o.index < static_cast<int>(editor->levelData->levelObjects.size())) {
                const platform::Json given = platform::Json::parse(
                    editor->levelData->levelObjects[o.index].ParametersJSON, nullptr, false);
                if (given.is_object())
                    for (const auto& [member, value] : given.items())
                        o.parameters[member] = value;
            }
            objects.push_back(std::move(o));
        }

    // The stretch to show: the start, every level object and the first metres of the finish row.
    float zMin = 0.0f, zMax = 10.0f;
    for (const Placed& o : objects) {
        if (o.name() == Templates::Finish) {
            zMin = std::min(zMin, o.position().z);
            zMax = std::max(zMax, o.position().z + 3.0f);
            continue;
        }
        for (auto* r : o.transform->gameObject().GetComponentsInChildren<platform::RendererComponent>()) {
            zMin = std::min(zMin, r->bounds().min().z);
            zMax = std::max(zMax, r->bounds().max().z);
        }
    }
    zMin = std::floor(zMin - 2.0f);
    zMax = std::ceil(zMax + 1.0f);
    zMin = std::max(zMin, -kColumnLength * kMostColumns * 0.5f);
    zMax = std::clamp(zMax, zMin + 10.0f, zMin + kColumnLength * kMostColumns);

    // Label texts, and the gutter as wide as the widest.
    platform::Font& font = platform::Font::Default();
    std::vector<std::string> texts;
    float widest = 0.0f;
    for (const Placed& o : objects) {
        std::string text = fmt::format("{} {}", o.index, o.name());
        if (std::string value = KeyValue(o); !value.empty()) text += "\n" + value;
        widest = std::max(widest, font.Measure(text, kLabelPixels).x);
        texts.push_back(std::move(text));
    }
    const float gutter = std::clamp(Metres(widest) + 0.8f, kMinGutter, kMaxGutter);
    const float right = kGutterLeft + gutter;

    const float length = zMax - zMin;
    const int columns = std::max(1, static_cast<int>(std::lround(length / kColumnLength)));
    const float columnLength = length / static_cast<float>(columns);
    const int columnPixels = static_cast<int>(std::lround((right - kLeft) * kPixelsPerMetre));
    view.size = {columns * columnPixels, static_cast<int>(std::lround(columnLength * kPixelsPerMetre))};
    view.zMin = zMin;
    view.zMax = zMax;
    view.columns = columns;
    view.columnLength = columnLength;
    view.pixelsPerMetre = kPixelsPerMetre;
    view.labelPixels = kLabelPixels;

    // No UI, and none of the texts the runner carries for the HUD: only the level and the map.
    for (auto* canvas : scene.FindObjectsOfType<platform::Canvas>())
        canvas->gameObject().SetActive(false);
    for (auto* text : scene.FindObjectsOfType<platform::TextMesh>())
        if (!parent || !text->transform().IsChildOf(*parent)) text->SetEnabled(false);

    platform::Camera* main = platform::Camera::main(scene);
    if (!main) return view;
    if (auto* brain = main->GetComponent<platform::CameraBrain>()) brain->SetEnabled(false);
    // Seen from high above, fog would hide everything; a plain ground colour reads better than sky.
    platform::RenderSettings::Of(scene).fog = false;
    for (int k = 0; k < columns; ++k) {
        platform::Camera* camera = main;
        if (k > 0)
            camera = &scene.CreateGameObject(fmt::format("MapCamera {}", k)).AddComponent<platform::Camera>();
        camera->depth = main->depth + static_cast<float>(k);
        camera->clearFlags = platform::CameraClearFlags::SolidColor;
        camera->backgroundColor = Palette::Land;
        camera->orthographic = true;
        camera->orthographicSize = columnLength * 0.5f;
        camera->nearClipPlane = 1.0f;
        camera->farClipPlane = 400.0f;
        camera->rect = {static_cast<float>(k) / columns, 0.0f, 1.0f / columns, 1.0f};
        const float centre = zMin + (static_cast<float>(k) + 0.5f) * columnLength;
        camera->transform().SetPositionAndRotation({(kLeft + right) * 0.5f, 200.0f, centre},
                                                   platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    }

    platform::GameObject& grid = scene.CreateGameObject("MapGrid");
    platform::Transform& g = grid.transform();
    // The grid over the track: a faint line every metre, a stronger one every 5, labelled with its z.
    const glm::vec4 faint = glm::mix(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), Palette::Track, 0.6f);
    const float thin = Metres(1.0f), bold = Metres(2.5f);
    const float trackWidth = kGutterLeft - kLeft, trackCentre = (kLeft + kGutterLeft) * 0.5f;
    for (int z = static_cast<int>(zMin); z <= static_cast<int>(zMax); ++z) {
        const bool major = z % 5 == 0;
        Line(g, {trackCentre, kGridHeight, static_cast<float>(z)}, {trackWidth, 0.01f, major ? bold : thin},
             major ? Palette::TextOutline : faint);
        if (major)
            Text(g, fmt::format("MapZ {}", z), fmt::format("{}", z),
                 {kLeft + 0.15f, kTextHeight, static_cast<float>(z) + Metres(kLabelPixels * 0.75f)},
                 Palette::TextLight, true)
                .alignment = platform::TextAlign::Left;
    }
    for (int x = static_cast<int>(kLeft); x <= static_cast<int>(kGutterLeft); ++x)
        Line(g, {static_cast<float>(x), kGridHeight, (zMin + zMax) * 0.5f}, {thin, 0.01f, length}, faint);

    // The gutter's paper and its edge, the same in every column.
    Line(g, {(kGutterLeft + right) * 0.5f, kPaperHeight, (zMin + zMax) * 0.5f}, {gutter, 0.01f, length},
         kPaper);
    Line(g, {kGutterLeft, kPaperHeight + 0.1f, (zMin + zMax) * 0.5f}, {Metres(2.0f), 0.01f, length},
         Palette::TextOutline);
    Line(g, {right - Metres(1.0f), kPaperHeight + 0.1f, (zMin + zMax) * 0.5f}, {Metres(2.0f), 0.01f, length},
         Palette::TextOutline);

    for (const Placed& o : objects) {
        if (o.record && o.record->footprint.declared() &&
            o.transform->gameObject().GetComponent<Corvane::ObstacleController>())
            ShadeRoom(g, o.index, *o.transform, o.record->footprint);
        DrawMotion(g, o);
        if (o.name() == Templates::StairSequence) DrawLanes(g, o);
        if (o.name() == Templates::Finish) DrawFinish(g, o.position().z);
    }
    DrawLinks(g, objects);

    // Labels in the gutter of the object's column, in order along the run and kept inside the
    // column, each joined to its object by a leader.
    const float lineHeight = Metres(font.LineHeight(kLabelPixels));
    std::vector<std::vector<size_t>> byColumn(columns);
    for (size_t i = 0; i < objects.size(); ++i) {
        const float z = objects[i].position().z;
        const int k = std::clamp(static_cast<int>(std::floor((z - zMin) / columnLength)), 0, columns - 1);
        byColumn[k].push_back(i);
    }
    for (int k = 0; k < columns; ++k) {
        std::vector<size_t>& list = byColumn[k];
        std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            return objects[a].position().z < objects[b].position().z;
        });
        const float start = zMin + k * columnLength;
        std::vector<float> anchors, heights;
        for (size_t j : list) {
            const int lines = static_cast<int>(std::count(texts[j].begin(), texts[j].end(), '\n')) + 1;
            anchors.push_back(objects[j].position().z);
            heights.push_back(lines * lineHeight + 0.2f);
        }
        const std::vector<float> at = StackLabels(anchors, heights, start, start + columnLength);
        for (size_t j = 0; j < list.size(); ++j) {
            const Placed& o = objects[list[j]];
            const glm::vec3 p = o.position();
            Segment(g, {p.x, p.z}, {kGutterLeft, at[j]}, kLeaderHeight, Metres(1.5f), kLeader);
            auto& text = Text(g, fmt::format("MapLabel {}", o.index), texts[list[j]],
                              {kGutterLeft + 0.3f, kTextHeight, at[j]}, Palette::TextOutline, false);
            text.alignment = platform::TextAlign::Left;
        }
    }
    return view;
}

}  // namespace content
