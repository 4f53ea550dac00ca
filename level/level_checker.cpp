/*
 * Goes through a level's JSON and gathers the faults it meets instead of stopping at the first
 * one. LevelChecker::Check is the path: it parses the text, tests the file's outer shape, then
 * compares each object with the member names its record declares and the parameters of its
 * template. On the way it builds what the rules after the loop need: where each template was
 * placed, the level as records, and the objects with their effective parameters. The helpers write
 * to one Report, whose list is returned.
 */
#include "level/level_checker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "level/level_data.h"
#include "level/level_end_rule.h"
#include "level/level_layout_rules.h"
#include "level/parameter_type.h"
#include "platform/core/templates.h"
#include "platform/io/json_record.h"

namespace Corvane::Tools::LevelEditor {
namespace {

using Severity = LevelDiagnostic::Severity;

// The names come from the record's own Fields() tuple, in its order, so a member added there is
// known to the checker with no list to update here.
template <typename Record>
std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    std::apply([&](const auto&... field) { (names.emplace_back(field.name), ...); }, Record::Fields());
    return names;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // byte of a UTF-8 name can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, ignoring case, with
// one row of the usual table instead of the whole. After pass i, row[j] is the distance from the
// first i letters of a to the first j of b: "helth" to "health" ends at 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // row is overwritten in place, so diagonal keeps the previous row's value at j - 1, which
        // a replacement or a match is counted from.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Starts with its own separator so that it can be appended to a message; it is empty when nothing
// is near, which UnknownMembers takes as the sign to try other hints.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string s = LevelChecker::Suggest(name, candidates);
    return s.empty() ? std::string() : fmt::format("; did you mean \"{}\"?", s);
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Collects the diagnostics of one file.
class Report {
  public:
    void Error(std::string where, std::string message) {
        items.push_back({Severity::Error, std::move(where), std::move(message)});
    }
    void Warning(std::string where, std::string message) {
        items.push_back({Severity::Warning, std::move(where), std::move(message)});
    }
    // Every member of `object` that `known` doesn't hold, with the nearest known name, else the
    // whole list. `alsoCalled[i]` are other names people give `known[i]`.
    void UnknownMembers(const platform::Json& object, const std::vector<std::string>& known,
                        const std::string& where, std::string_view what,
                        const std::vector<std::vector<std::string>>& alsoCalled = {}) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            std::string hint = DidYouMean(key, known);
            // Other names are tried only when no real name is near, and the hint gives the real
            // name, not the alias. The two bounds let alsoCalled be shorter than known or left
            // out.
            for (size_t i = 0; hint.empty() && i < alsoCalled.size() && i < known.size(); ++i)
                if (!LevelChecker::Suggest(key, alsoCalled[i]).empty())
                    hint = fmt::format("; did you mean \"{}\"?", known[i]);
            if (hint.empty())
                hint = known.size() == 1 ? fmt::format("; the only one is {}", known.front())
                                         : fmt::format("; the {}s are {}", what, Join(known));
            Error(where.empty() ? key : where + "." + key, fmt::format("unknown {}{}", what, hint));
        }
    }
    std::vector<LevelDiagnostic> items;
};

void CheckVector(Report& report, const platform::Json& v, const std::string& where, bool quaternion) {
    if (!v.is_object()) return;  // the record load reports the type
    std::vector<std::string> axes{"x", "y", "z"};
    // w is a known member only for a rotation; in a position or scale it is reported as unknown.
    if (quaternion) axes.emplace_back("w");
    report.UnknownMembers(v, axes, where, "member");
}

void CheckTransform(Report& report, const platform::Json& t, const std::string& where) {
    if (!t.is_object()) return;
    report.UnknownMembers(t, FieldNames<TransformInfo>(), where, "member");
    if (t.contains("LocalPosition")) CheckVector(report, t["LocalPosition"], where + ".LocalPosition", false);
    if (t.contains("LocalRotation")) CheckVector(report, t["LocalRotation"], where + ".LocalRotation", true);
    if (t.contains("LocalScale")) CheckVector(report, t["LocalScale"], where + ".LocalScale", false);
}

std::string Number(double v) {
    return fmt::format("{:g}", v);
}

// "0 GREEN, 1 YELLOW, 2 PURPLE".
std::string ValueList(const std::vector<std::string>& values) {
    std::string list;
    for (size_t i = 0; i < values.size(); ++i)
        list += fmt::format("{}{} {}", i ? ", " : "", i, values[i]);
    return list;
}

void CheckParameter(Report& report, const ParameterReference& p, const platform::Json& value,
                    const std::string& where) {
    const ParameterDescription& s = p.description;
    // The kind is tested first and a fault ends the check, since the range test below reads the
    // value as a number.
    if (auto fault = ParameterTypeFault(p.type, platform::JsonAccess::View(value))) {
        // An enum given by its name: say which number it is.
        if (!s.values.empty() && value.is_string()) {
            // Suggest gives back the candidate's own spelling, so the exact find works: "yellow"
            // among GREEN, YELLOW, PURPLE finds YELLOW at 1 and adds "; use 1 for YELLOW". With no
            // near name the whole list is shown.
            const std::string name = LevelChecker::Suggest(value.get<std::string>(), s.values);
            const auto at = std::find(s.values.begin(), s.values.end(), name);
            if (at != s.values.end())
                *fault += fmt::format("; use {} for {}", at - s.values.begin(), name);
            else
                *fault += fmt::format("; the values are {}", ValueList(s.values));
        }
        report.Error(where, *fault);
        return;
    }
    if (p.type != "number" && p.type != "integer" && p.type != "enum") return;
    const double v = value.get<double>();
    // A parameter with named values is limited by their count, not by its range: with three
    // values, 0 and 2 pass and 3 is refused.
    if (!s.values.empty()) {
        if (v < 0 || v >= static_cast<double>(s.values.size()))
            report.Error(where,
                         fmt::format("{} is not one of the values ({})", Number(v), ValueList(s.values)));
        return;
    }
    if (auto fault = s.RangeFault(v)) report.Error(where, *fault);
}

}  // namespace

std::string LevelDiagnostic::ToString(std::string_view fileName) const {
    const char* kind = isError() ? "error" : "warning";
    if (where.empty()) return fmt::format("{}: {}: {}", fileName, kind, message);
    return fmt::format("{}: {}: {}: {}", fileName, where, kind, message);
}

// The templates pointer is stored as given, so the library must outlive the checker; null turns
// off the lookup of templates that aren't level templates.
LevelChecker::LevelChecker(std::vector<TemplateReference> reference,
                           const platform::TemplateLibrary* templates)
    : reference_(std::move(reference)), templates_(templates) {}

// Returns a pointer into reference_, which Check turns back into an index by subtraction; names
// are compared exactly, case included.
const TemplateReference* LevelChecker::Find(std::string_view name) const {
    for (const TemplateReference& t : reference_)
        if (t.record.name == name) return &t;
    return nullptr;
}

std::string LevelChecker::Suggest(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string lower = Lower(name);
    for (const std::string& c : candidates)
        if (Lower(c) == lower) return c;
    std::string best;
    // One more than the largest distance accepted, as the test below is strict: a name of up to 8
    // letters allows 2 edits, one of 12 allows 4. On a tie the earlier candidate stays.
    size_t bestDistance = std::max<size_t>(2, name.size() / 3) + 1;
    for (const std::string& c : candidates) {
        const size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::vector<LevelDiagnostic> LevelChecker::Check(std::string_view text) const {
    Report report;
    platform::Json root;
    // Nothing below can work without an object holding an array, so faults in that outer shape
    // return at once with what was found so far.
    if (auto r = platform::ParseJson(text, root); !r) {
        report.Error("", r.error());
        return report.items;
    }
    if (!root.is_object()) {
        report.Error("", "expected a JSON object holding \"levelObjects\"");
        return report.items;
    }
    report.UnknownMembers(root, FieldNames<LevelData>(), "", "top-level key");
    if (!root.contains("levelObjects")) {
        report.Error("", "no \"levelObjects\": the level is empty");
        return report.items;
    }
    const platform::Json& objects = root["levelObjects"];
    if (!objects.is_array()) {
        report.Error("levelObjects", fmt::format("expected an array, found {}", objects.type_name()));
        return report.items;
    }

    std::vector<std::string> levelTemplates;
    for (const TemplateReference& t : reference_)
        levelTemplates.push_back(t.record.name);
    // Runs parallel to reference_: placed[k] holds the file indices of the objects made from
    // reference_[k].
    std::vector<std::vector<size_t>> placed(reference_.size());
    LevelData level;                   // as the game reads it, for the rules the game applies too
    std::vector<PlacedObject> layout;  // for the rules between objects

    for (size_t i = 0; i < objects.size(); ++i) {
        const platform::Json& o = objects[i];
        std::string where = fmt::format("levelObjects[{}]", i);
        if (!o.is_object()) {
            report.Error(where, fmt::format("expected an object, found {}", o.type_name()));
            continue;
        }
        const std::string name =
            o.contains("Object") && o["Object"].is_string() ? o["Object"].get<std::string>() : "";
        if (!name.empty()) where += fmt::format(" ({})", name);

        report.UnknownMembers(o, FieldNames<LevelObject>(), where, "member");
        LevelObject record;
        if (auto r = platform::FromJsonValue(o, record); !r) report.Error(where, r.error());
        level.levelObjects.push_back(record);
        if (o.contains("RootTransfrom"))
            CheckTransform(report, o["RootTransfrom"], where + ".RootTransfrom");
        else
            report.Warning(where,
                           "no RootTransfrom: it stands at the level's origin (x 0, y 0, z 0), where "
                           "the runner starts, at scale 1");
        if (o.contains("ChildTransfrom") && !o["ChildTransfrom"].is_null())
            CheckTransform(report, o["ChildTransfrom"], where + ".ChildTransfrom");

        const TemplateReference* t = Find(name);
        if (name.empty()) {
            report.Error(where + ".Object", "the template name is missing");
        } else if (!t) {
            if (templates_ && templates_->Has(name))
                report.Warning(where + ".Object", fmt::format("\"{}\" is not a level template", name));
            else
                report.Error(where + ".Object", fmt::format("no template named \"{}\"{}", name,
                                                            DidYouMean(name, levelTemplates)));
        } else {
            placed[static_cast<size_t>(t - reference_.data())].push_back(i);
        }

        PlacedObject placedObject{where, t, record.ActiveSelf, record.RootTransfrom};
        // The defaults go in first and the level's own values overwrite them further down, so
        // parameters ends as the effective set while given holds just what the file named. A
        // default that doesn't parse is left out.
        if (t)
            for (const ParameterReference& p : t->parameters) {
                platform::Json def;
                if (platform::ParseJson(p.defaultJson, def))
                    placedObject.parameters[p.description.name] = def;
            }

        // Parameters.
        if (o.contains("ParametersJSON") && o["ParametersJSON"].is_string()) {
            const std::string& paramsText = o["ParametersJSON"].get_ref<const std::string&>();
            platform::Json params;
            const std::string pw = where + ".ParametersJSON";
            if (paramsText.empty()) {
            } else if (auto r = platform::ParseJson(paramsText, params); !r) {
                report.Error(pw, r.error());
            } else if (!params.is_object()) {
                report.Error(pw, "expected a JSON object");
            } else if (t) {
                std::vector<std::string> known;
                std::vector<std::vector<std::string>> alsoCalled;
                for (const ParameterReference& p : t->parameters) {
                    known.push_back(p.description.name);
                    alsoCalled.push_back(p.description.alsoCalled);
                }
                // Handled apart because UnknownMembers would have no name to list for a template
                // without parameters.
                if (known.empty() && !params.empty())
                    report.Error(pw, fmt::format("{} takes no parameters", t->record.name));
                else
                    report.UnknownMembers(params, known, pw, "parameter", alsoCalled);
                // Names the template doesn't have were reported above and are passed over here; a
                // known parameter's value is recorded even when CheckParameter faults it.
                for (const auto& [key, value] : params.items())
                    if (const ParameterReference* p = t->FindParameter(key)) {
                        CheckParameter(report, *p, value, pw + "." + key);
                        placedObject.parameters[key] = value;
                        placedObject.given[key] = value;
                    }
            }
        }

        // Placement.
        const glm::vec3 p = record.RootTransfrom.LocalPosition;
        // The limit itself is allowed: x 3 passes, x 4 is warned about. Only the object's position
        // counts, not its width.
        if (std::fabs(p.x) > kTrackHalfWidth)
            report.Warning(where + ".RootTransfrom.LocalPosition.x",
                           fmt::format("x {:g} is off the track (x -{:g} … {:g})", p.x, kTrackHalfWidth,
                                       kTrackHalfWidth));
        if (p.z < 0.0f)
            report.Warning(where + ".RootTransfrom.LocalPosition.z",
                           fmt::format("z {:g} is behind the start (the runner starts at z 0)", p.z));
        layout.push_back(std::move(placedObject));
    }

    // These rules need the whole level, so they run after the objects are read. They go template
    // by template, which also catches a required template that was never placed.
    for (size_t k = 0; k < reference_.size(); ++k) {
        const LevelTemplateRecord& record = reference_[k].record;
        const std::vector<size_t>& at = placed[k];
        // A level needs one it can reach: the rule the game refuses a level file by.
        if (record.required)
            for (const LevelEndRule::Fault& fault : LevelEndRule::Check(level, record.name))
                report.Error(fault.where, fault.message);
        // Inactive objects count as well, since placed is filled without looking at ActiveSelf.
        if (record.unique && at.size() > 1) {
            std::vector<std::string> indices;
            for (size_t i : at)
                indices.push_back(fmt::format("levelObjects[{}]", i));
            report.Error("", fmt::format("{} placed {} times ({}): a level holds only one", record.name,
                                         at.size(), Join(indices)));
        }
    }
    // Runs last, on the effective parameters, and is handed the same list of diagnostics that
    // Check returns.
    LevelLayoutRules::Check(layout, reference_, report.items);
    return report.items;
}

}  // namespace Corvane::Tools::LevelEditor
