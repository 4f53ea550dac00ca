/*
 * Edits one level held as a JSON document, with a history of whole-document copies. An edit
 * command validates its arguments first and returns an error text with the level unchanged; only
 * then does it copy the level, change it in place and hand the copy to Changed as the newest undo
 * step. Undo and Redo move documents between two stacks. Objects are addressed by their position
 * in the levelObjects list. Text serializes the document, and Check runs the level checker on that
 * same text.
 */
#include "editor/level_edit_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "level/level_checker.h"
#include "level/level_end_rule.h"
#include "level/parameter_type.h"

namespace editor {
namespace {

using Corvane::Tools::LevelEditor::LevelChecker;
using Corvane::Tools::LevelEditor::ParameterReference;
using Corvane::Tools::LevelEditor::TemplateReference;

platform::Json Vector(float x, float y, float z) {
    platform::Json v = platform::Json::object();
    v["x"] = platform::FloatToJson(x);
    v["y"] = platform::FloatToJson(y);
    v["z"] = platform::FloatToJson(z);
    return v;
}

// Takes x before z, the reverse of the edit commands, which take z first. The height is 0, and w =
// 1 with zero x, y and z is the quaternion for no rotation.
platform::Json Transform(float x, float z) {
    platform::Json t = platform::Json::object();
    t["LocalPosition"] = Vector(x, 0.0f, z);
    platform::Json r = Vector(0.0f, 0.0f, 0.0f);
    r["w"] = platform::FloatToJson(1.0f);
    t["LocalRotation"] = std::move(r);
    t["LocalScale"] = Vector(1.0f, 1.0f, 1.0f);
    return t;
}

// The object's root transform, made whole where the file leaves parts out.
platform::Json& RootOf(platform::Json& object) {
    // Indexing a missing key inserts a null, so the test below covers both an absent transform and
    // one of another type. Since this writes into the object, the undo copy has to be taken before
    // the call.
    platform::Json& t = object["RootTransfrom"];
    if (!t.is_object()) t = Transform(0.0f, 0.0f);
    // Only a missing or malformed part gets its default: a transform with just a position keeps it
    // and gains the identity rotation and scale 1.
    for (const char* part : {"LocalPosition", "LocalRotation", "LocalScale"})
        if (!t.contains(part) || !t[part].is_object()) t[part] = Transform(0.0f, 0.0f)[part];
    return t;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Pairs each value with the number stored for it: A and B give "0 A, 1 B".
std::string ValueList(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        out += fmt::format("{}{} {}", i ? ", " : "", i, values[i]);
    return out;
}

// The parameters an object is placed with: its template's defaults, as its behaviour saves them.
std::string DefaultParameters(const TemplateReference& t) {
    // An object without parameters stores an empty string, not "{}"; Set reads that as no members
    // yet.
    if (t.parameters.empty()) return "";
    platform::Json params = platform::Json::object();
    for (const ParameterReference& p : t.parameters) {
        platform::Json value;
        if (platform::ParseJson(p.defaultJson, value)) params[p.description.name] = value;
    }
    return platform::DumpJson(params);
}

}  // namespace

// The template library is held by pointer and not owned, so when one is given it must outlive the
// calls to Check. New runs here because the other methods index the levelObjects list without
// testing for it.
LevelEditSession::LevelEditSession(std::vector<TemplateReference> reference,
                                   const platform::TemplateLibrary* templates)
    : reference_(std::move(reference)), templates_(templates) {
    New();
}

const TemplateReference* LevelEditSession::Find(std::string_view name) const {
    for (const TemplateReference& t : reference_)
        if (t.record.name == name) return &t;
    return nullptr;
}

EditResult LevelEditSession::Open(std::string_view text) {
    platform::Json level;
    // Parsed into a local, so that a refused text leaves both the level and its history as they
    // were.
    if (auto r = platform::ParseJson(text, level); !r) return {r.error()};
    if (!level.is_object() || !level.contains("levelObjects") || !level["levelObjects"].is_array())
        return {"not a level file: expected a JSON object holding a \"levelObjects\" list"};
    level_ = std::move(level);
    undo_.clear();
    redo_.clear();
    return {};
}

void LevelEditSession::New() {
    level_ = platform::Json::object();
    level_["levelObjects"] = platform::Json::array();
    undo_.clear();
    redo_.clear();
}

std::size_t LevelEditSession::size() const {
    return level_["levelObjects"].size();
}

// Called after the edit, with the level from before it. The redo steps are dropped because they
// lead on from a state that this edit has replaced.
void LevelEditSession::Changed(platform::Json before) {
    undo_.push_back(std::move(before));
    redo_.clear();
}

// On success object points into level_, and adding or removing list entries can invalidate it. An
// empty list has its own message, since size() - 1 would wrap around at 0.
EditResult LevelEditSession::Checked(std::size_t index, platform::Json*& object) {
    platform::Json& objects = level_["levelObjects"];
    if (index >= objects.size())
        return {objects.empty() ? fmt::format("no object {}: the level has none", index)
                                : fmt::format("no object {}: the level has {} (0 … {})", index,
                                              objects.size(), objects.size() - 1)};
    object = &objects[index];
    if (!object->is_object()) return {fmt::format("object {} is no object in the file", index)};
    return {};
}

EditResult LevelEditSession::Place(const std::string& templateName, float z, float x) {
    const TemplateReference* t = Find(templateName);
    if (!t) {
        std::vector<std::string> names;
        for (const TemplateReference& r : reference_)
            names.push_back(r.record.name);
        const std::string near = LevelChecker::Suggest(templateName, names);
        return {near.empty() ? fmt::format("no level template named \"{}\"; the templates are {}",
                                           templateName, Names(names))
                             : fmt::format("no level template named \"{}\"; did you mean \"{}\"?",
                                           templateName, near)};
    }
    if (!std::isfinite(z) || !std::isfinite(x)) return {"the place must be finite numbers"};
    platform::Json before = level_;
    platform::Json object = platform::Json::object();
    object["Object"] = templateName;
    object["ActiveSelf"] = true;
    object["ParametersJSON"] = DefaultParameters(*t);
    object["RootTransfrom"] = Transform(x, z);
    level_["levelObjects"].push_back(std::move(object));
    Changed(std::move(before));
    return {};
}

EditResult LevelEditSession::Move(std::size_t index, float z, float x) {
    platform::Json* object = nullptr;
    if (EditResult r = Checked(index, object); !r.ok()) return r;
    if (!std::isfinite(z) || !std::isfinite(x)) return {"the place must be finite numbers"};
    platform::Json before = level_;
    platform::Json& position = RootOf(*object)["LocalPosition"];
    position["x"] = platform::FloatToJson(x);
    position["z"] = platform::FloatToJson(z);
    Changed(std::move(before));
    return {};
}

EditResult LevelEditSession::Scale(std::size_t index, float scale) {
    platform::Json* object = nullptr;
    if (EditResult r = Checked(index, object); !r.ok()) return r;
    using Corvane::Tools::LevelEditor::LevelEndRule;
    // NaN compares false with both limits, so the finiteness test is what refuses it.
    if (!std::isfinite(scale) || scale < LevelEndRule::kMinScale || scale > LevelEndRule::kMaxScale)
        return {fmt::format("scale {:g} is out of range ({:g} … {:g})", scale, LevelEndRule::kMinScale,
                            LevelEndRule::kMaxScale)};
    platform::Json before = level_;
    RootOf(*object)["LocalScale"] = Vector(scale, scale, scale);
    Changed(std::move(before));
    return {};
}

EditResult LevelEditSession::Delete(std::size_t index) {
    platform::Json* object = nullptr;
    if (EditResult r = Checked(index, object); !r.ok()) return r;
    platform::Json before = level_;
    // Later objects move down by one: after deleting 1 from 0 … 3, the old 2 and 3 are addressed
    // as 1 and 2.
    level_["levelObjects"].erase(index);
    Changed(std::move(before));
    return {};
}

EditResult LevelEditSession::Duplicate(std::size_t index, float z, float x) {
    platform::Json* object = nullptr;
    if (EditResult r = Checked(index, object); !r.ok()) return r;
    if (!std::isfinite(z) || !std::isfinite(x)) return {"the place must be finite numbers"};
    platform::Json before = level_;
    // Copied before the push_back, which may reallocate the list and leave the object pointer
    // dangling. RootOf then fills gaps in the copy, not in the source.
    platform::Json copy = *object;
    platform::Json& position = RootOf(copy)["LocalPosition"];
    position["x"] = platform::FloatToJson(x);
    position["z"] = platform::FloatToJson(z);
    level_["levelObjects"].push_back(std::move(copy));
    Changed(std::move(before));
    return {};
}

// Works in stages: find the parameter, turn the text into a JSON value, check it, then rewrite
// ParametersJSON, which is itself a JSON document stored as a string. The level is touched only in
// the last stage.
EditResult LevelEditSession::Set(std::size_t index, const std::string& member, std::string_view valueJson) {
    platform::Json* object = nullptr;
    if (EditResult r = Checked(index, object); !r.ok()) return r;
    const std::string name = object->value("Object", std::string());
    const TemplateReference* t = Find(name);
    if (!t) return {fmt::format("object {} names no level template (\"{}\")", index, name)};
    const ParameterReference* p = t->FindParameter(member);
    if (!p) {
        std::vector<std::string> known;
        for (const ParameterReference& q : t->parameters)
            known.push_back(q.description.name);
        if (known.empty()) return {fmt::format("{} takes no parameters", name)};
        std::string near = LevelChecker::Suggest(member, known);
        // When no parameter name is close enough, the other names are tried, and the first
        // parameter with a near one is suggested under its real name.
        for (const ParameterReference& q : t->parameters)
            if (near.empty() && !LevelChecker::Suggest(member, q.description.alsoCalled).empty())
                near = q.description.name;
        return {
            near.empty()
                ? fmt::format("{} has no parameter \"{}\"; its parameters are {}", name, member, Names(known))
                : fmt::format("{} has no parameter \"{}\"; did you mean \"{}\"?", name, member, near)};
    }
    const auto& description = p->description;
    platform::Json value;
    if (auto r = platform::ParseJson(valueJson, value); !r) {
        // A bare enum value name is not JSON: take it as the name.
        if (description.values.empty()) return {fmt::format("{}: {}", member, r.error())};
        value = std::string(valueJson);
    }
    // Names match in any case and become their position in the list: with values A, B, C the text
    // b is stored as 1. A number skips this step and is bounds-checked below, where 3 would be
    // refused.
    if (!description.values.empty() && value.is_string()) {
        const std::string given = Lower(value.get<std::string>());
        const auto at = std::find_if(description.values.begin(), description.values.end(),
                                     [&](const std::string& v) { return Lower(v) == given; });
        if (at == description.values.end())
            return {fmt::format("{}: {} is not one of the values ({})", member, value.get<std::string>(),
                                ValueList(description.values))};
        value = static_cast<int>(at - description.values.begin());
    }
    if (auto fault =
            Corvane::Tools::LevelEditor::ParameterTypeFault(p->type, platform::JsonAccess::View(value)))
        return {fmt::format("{}: {}", member, *fault)};
    if (value.is_number()) {
        const double v = value.get<double>();
        if (!description.values.empty() && (v < 0 || v >= static_cast<double>(description.values.size())))
            return {fmt::format("{}: {:g} is not one of the values ({})", member, v,
                                ValueList(description.values))};
        if (auto fault = description.RangeFault(v)) return {fmt::format("{}: {}", member, *fault)};
        // The range is tested on the double as given; the value saved is narrowed to float.
        if (p->type == "number") value = platform::FloatToJson(static_cast<float>(v));
    }

    platform::Json params = platform::Json::object();
    // A missing or empty string counts as no parameters, but unreadable text is refused, since
    // rewriting it would discard what it holds.
    const std::string text = object->value("ParametersJSON", std::string());
    if (!text.empty()) {
        if (auto r = platform::ParseJson(text, params); !r || !params.is_object())
            return {fmt::format("object {}'s ParametersJSON is no JSON object; mend it in the file first",
                                index)};
    }
    if (params.contains(member)) {
        params[member] = value;
    } else {
        // A new member takes its place in the order the behaviour saves them.
        platform::Json ordered = platform::Json::object();
        // With parameters a, b, c and saved members c and z, setting b gives b, c, z; the unknown
        // z is kept at the end.
        for (const ParameterReference& q : t->parameters) {
            const std::string& key = q.description.name;
            if (key == member)
                ordered[key] = value;
            else if (params.contains(key))
                ordered[key] = params[key];
        }
        for (const auto& [key, v] : params.items())
            if (!ordered.contains(key)) ordered[key] = v;
        params = std::move(ordered);
    }
    platform::Json before = level_;
    (*object)["ParametersJSON"] = platform::DumpJson(params);
    Changed(std::move(before));
    return {};
}

EditResult LevelEditSession::Undo() {
    if (undo_.empty()) return {"nothing to undo"};
    // The current level becomes a redo step before the older one takes its place. After three
    // edits, one undo leaves two undo steps and one redo step.
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    return {};
}

EditResult LevelEditSession::Redo() {
    if (redo_.empty()) return {"nothing to redo"};
    // Pushes to the undo stack directly, because Changed would clear the redo steps still waiting.
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    return {};
}

std::vector<Corvane::Tools::LevelEditor::LevelDiagnostic> LevelEditSession::Check() const {
    // A checker is built for each call and reads the text that would be saved, so its findings
    // describe the level as it stands now.
    return LevelChecker(reference_, templates_).Check(Text());
}

std::string LevelEditSession::Text() const {
    return platform::DumpJson(level_) + "\n";
}

}  // namespace editor
