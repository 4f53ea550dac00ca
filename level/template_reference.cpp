/*
 * Builds each template of the catalog in a scratch scene, measures it, reads its default
 * parameters and writes the results as Markdown or JSON. DescribeLevelTemplates makes one
 * TemplateReference per record, in catalog order, and joins saved values to their descriptions by
 * name. Mismatches are collected in the reference's problems and don't stop the run. Both writers
 * work from the finished references alone, so they need neither the scene nor the catalog.
 */
#include "level/template_reference.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/i_level_object.h"
#include "level/parameter_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/io/json_record.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer_component.h"

namespace Corvane::Tools::LevelEditor {
namespace {

// An enum is saved as a plain integer, so only the value names in its description tell the two
// apart.
std::string TypeOf(const platform::Json& value, const ParameterDescription* description) {
    if (description && !description->values.empty()) return "enum";
    return ParameterTypeOf(platform::JsonAccess::View(value));
}

// Union of the world boxes of everything drawn or colliding below `root`, in root space (the
// root stands at the origin unrotated, so world and root space agree).
platform::Bounds Footprint(platform::GameObject& root) {
    // The corners start inside out, so the first box added sets both. If lo.x is still above hi.x
    // at the end, no renderer or collider was found and the result is a default Bounds.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    auto add = [&](const platform::Bounds& b) {
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    };
    for (auto* r : root.GetComponentsInChildren<platform::RendererComponent>(true))
        add(r->bounds());
    for (auto* c : root.GetComponentsInChildren<platform::Collider>(true))
        add(c->bounds());
    if (lo.x > hi.x) return {};
    // Corners turn into a centre and half sizes: x from -1 to 3 gives centre 1 and half size 2.
    return platform::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

std::string Number(double v) {
    // Whole numbers are printed as integers because {:g} keeps six digits and would show 1000000
    // as 1e+06. A whole v has to fit in a long long for the cast.
    if (std::fabs(v - std::round(v)) < 1e-9) return fmt::format("{}", static_cast<long long>(std::round(v)));
    return fmt::format("{:g}", v);
}

std::string Validity(const ParameterReference& p) {
    const ParameterDescription& s = p.description;
    // Value names come before type and limits. The number in front of each is the one a level file
    // stores: the names Low and High give "0 Low, 1 High".
    if (!s.values.empty()) {
        std::string out;
        for (size_t i = 0; i < s.values.size(); ++i)
            out += fmt::format("{}{} {}", i ? ", " : "", i, s.values[i]);
        return out;
    }
    if (p.type == "bool") return "true, false";
    if (s.min && s.max) return fmt::format("{} … {}", Number(*s.min), Number(*s.max));
    if (s.min) return fmt::format("≥ {}", Number(*s.min));
    if (s.max) return fmt::format("≤ {}", Number(*s.max));
    return "any";
}

std::string Span(float lo, float hi) {
    return fmt::format("{:.2f} … {:.2f}", lo, hi);
}

std::string Room(const LevelFootprint& f) {
    // halfWidth is the radius here and halfDepth isn't read: 1.5 gives a circle 3.00 across, with
    // x and z from -1.50 to 1.50.
    if (f.round)
        return fmt::format("a circle {:.2f} across round the origin (x and z {})", 2.0f * f.halfWidth,
                           Span(-f.halfWidth, f.halfWidth));
    const std::string box =
        fmt::format("{:.2f} wide (x {}), {:.2f} deep (z {})", 2.0f * f.halfWidth,
                    Span(-f.halfWidth, f.halfWidth), 2.0f * f.halfDepth, Span(-f.halfDepth, f.halfDepth));
    if (f.slide <= 0.0f) return box;
    // With halfWidth 0.5 and slide 2, the part's origin goes from x -2.00 to 2.00 and the room
    // reaches from -2.50 to 2.50 in all.
    return fmt::format("{} around its sliding part, which goes from x {} (x {} in all)", box,
                       Span(-f.slide, f.slide), Span(-f.reach(), f.reach()));
}

platform::Json RoomJson(const LevelFootprint& f) {
    // A room that isn't declared becomes null, which a reader can tell from a room with a size.
    if (!f.declared()) return nullptr;
    return {{"halfWidth", platform::FloatToJson(f.halfWidth)},
            {"halfDepth", platform::FloatToJson(f.halfDepth)},
            {"round", f.round},
            {"slide", platform::FloatToJson(f.slide)}};
}

}  // namespace

const ParameterReference* TemplateReference::FindParameter(const std::string& name) const {
    for (const ParameterReference& p : parameters)
        if (p.description.name == name) return &p;
    return nullptr;
}

std::vector<TemplateReference> DescribeLevelTemplates(const LevelTemplateCatalog& catalog,
                                                      platform::Scene& scratch) {
    std::vector<TemplateReference> out;
    for (const LevelTemplateRecord& record : catalog.records()) {
        TemplateReference ref;
        // A copy, so the references stay usable after the catalog has changed or gone.
        ref.record = record;
        // Footprint depends on this pose: with an offset or a rotation, the world boxes it joins
        // would no longer be in root space.
        platform::GameObject* go = scratch.Instantiate(record.name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // A template that can't be built stays in the list with its record and a problem, so both
        // writers still name it.
        if (!go) {
            ref.problems.push_back(fmt::format("no template named \"{}\"", record.name));
            out.push_back(std::move(ref));
            continue;
        }
        ref.built = true;
        ref.measured = Footprint(*go);
        // Stays empty for a template without an ILevelObject; any description its record has is
        // then reported further down as naming nothing saved.
        platform::Json saved = platform::Json::object();
        if (auto* object = go->GetComponentInChildren<ILevelObject>(true)) {
            if (auto r = platform::ParseJson(object->SaveParameters(), saved); !r || !saved.is_object())
                ref.problems.push_back("its parameters don't save as a JSON object");
        }
        for (const auto& [name, value] : saved.items()) {
            const std::string& key = name;  // a lambda may not capture a structured binding in clang 14
            const auto description =
                std::find_if(record.parameters.begin(), record.parameters.end(),
                             [&](const ParameterDescription& s) { return s.name == key; });
            if (description == record.parameters.end()) {
                // A parameter without a description is reported but still listed, with its name,
                // type and default, so that the reference leaves out nothing the object saves.
                ref.problems.push_back(fmt::format("parameter \"{}\" has no description", name));
                ref.parameters.push_back({ParameterDescription{.name = name}, TypeOf(value, nullptr),
                                          platform::DumpJson(value, false)});
                continue;
            }
            // The object has just been built and given no parameters from a level, so what it
            // saves are the defaults. They are kept as JSON text, which the Markdown table prints
            // unchanged.
            ref.parameters.push_back(
                {*description, TypeOf(value, &*description), platform::DumpJson(value, false)});
        }
        // The check in the other direction: the loop above finds saved values without a
        // description, this one descriptions without a saved value. A member renamed in only one
        // of the two places shows up in both.
        for (const ParameterDescription& description : record.parameters)
            if (!saved.contains(description.name))
                ref.problems.push_back(
                    fmt::format("description \"{}\" names no parameter the object saves", description.name));
        // The box and the saved values have been taken by now. Nothing may use go after this, and
        // the next template is built without this one beside it.
        scratch.DestroyImmediate(*go);
        out.push_back(std::move(ref));
    }
    return out;
}

std::string TemplateReferenceMarkdown(const std::vector<TemplateReference>& templates) {
    // This text and the format strings below make up the generated page, so after a change to them
    // the page has to be made again with the command named here.
    std::string md =
        "# Level templates\n\n"
        "Made by `build/runshot_levelcheck --templates` from the code; a test keeps this file in step,\n"
        "so edit the templates, not this page. Parameters go into an object's `ParametersJSON`; a\n"
        "parameter left out keeps the default. Footprints are at scale 1, around the object's origin\n"
        "(x across the track, y up, z along the run), measured from what the object draws and collides\n"
        "with as it is built. Room is the part of the track it takes as the built-in player sees it,\n"
        "moving parts included where they reach; the map shades an obstacle's.\n";
    for (const TemplateReference& t : templates) {
        md += fmt::format("\n## {}\n\n{}\n", t.record.name, t.record.effect);
        // Both flags are tested together first; otherwise the test for unique alone would catch
        // these templates and say "at most one".
        if (t.record.required && t.record.unique)
            md += "\nEvery level holds exactly one.\n";
        else if (t.record.unique)
            md += "\nA level holds at most one.\n";
        if (t.built) {
            const platform::Bounds& b = t.measured;
            md += fmt::format("\nFootprint: {:.2f} wide (x {}), {:.2f} tall (y {}), {:.2f} deep (z {}).\n",
                              b.size().x, Span(b.min().x, b.max().x), b.size().y, Span(b.min().y, b.max().y),
                              b.size().z, Span(b.min().z, b.max().z));
        }
        if (t.record.footprint.declared()) md += fmt::format("\nRoom: {}.\n", Room(t.record.footprint));
        // The continue ends this template's section, so text meant for every template has to be
        // added before this point.
        if (t.parameters.empty()) {
            md += "\nNo parameters.\n";
            continue;
        }
        md +=
            "\n| parameter | type | default | valid values | units | meaning |\n|---|---|---|---|---|---|\n";
        // Units and meaning go into the row as they are, so they must contain no line break and no
        // "|", which would split the cell.
        for (const ParameterReference& p : t.parameters)
            md += fmt::format("| `{}` | {} | `{}` | {} | {} | {} |\n", p.description.name, p.type,
                              p.defaultJson, Validity(p),
                              p.description.units.empty() ? "–" : p.description.units, p.description.meaning);
    }
    return md;
}

std::string TemplateReferenceJson(const std::vector<TemplateReference>& templates) {
    platform::Json out = platform::Json::array();
    for (const TemplateReference& t : templates) {
        platform::Json j;
        j["name"] = t.record.name;
        j["effect"] = t.record.effect;
        j["required"] = t.record.required;
        j["unique"] = t.record.unique;
        if (t.built) {
            const platform::Bounds& b = t.measured;
            j["footprint"] = {{"min",
                               {{"x", platform::FloatToJson(b.min().x)},
                                {"y", platform::FloatToJson(b.min().y)},
                                {"z", platform::FloatToJson(b.min().z)}}},
                              {"max",
                               {{"x", platform::FloatToJson(b.max().x)},
                                {"y", platform::FloatToJson(b.max().y)},
                                {"z", platform::FloatToJson(b.max().z)}}}};
        } else {
            // The key is written either way, so a reader finds null here for a template that
            // wasn't built.
            j["footprint"] = nullptr;
        }
        j["room"] = RoomJson(t.record.footprint);
        platform::Json params = platform::Json::array();
        for (const ParameterReference& p : t.parameters) {
            platform::Json q;
            q["name"] = p.description.name;
            q["type"] = p.type;
            // Parsing the text again puts the value itself into the output, 5 and not "5". The
            // result is ignored because DumpJson wrote the text.
            platform::Json def;
            (void)platform::ParseJson(p.defaultJson, def);
            q["default"] = def;
            q["meaning"] = p.description.meaning;
            q["units"] = p.description.units;
            // Null means no limit on that side, which keeps it apart from a real limit of 0.
            q["min"] = p.description.min ? platform::Json(*p.description.min) : platform::Json(nullptr);
            q["max"] = p.description.max ? platform::Json(*p.description.max) : platform::Json(nullptr);
            // Names stand in index order, so a name's place in the array is its stored integer;
            // the array is empty for a parameter without value names.
            q["values"] = p.description.values;
            params.push_back(std::move(q));
        }
        j["parameters"] = std::move(params);
        out.push_back(std::move(j));
    }
    return platform::DumpJson(out) + "\n";
}

}  // namespace Corvane::Tools::LevelEditor
