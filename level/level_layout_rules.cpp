/*
 * Checks how the objects of a level stand, move and refer to one another, and appends what it
 * finds to the caller's list of diagnostics. Check runs five passes over the same objects; they
 * share only that list, so their order decides nothing but the order of the messages. Objects
 * without a template reference are passed over, since the rules come from the template's record.
 * The overlap pass first turns objects into rooms, the areas they take at rest and in motion, and
 * then compares rooms that share a stretch of the run.
 */
#include "level/level_layout_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "level/level_end_rule.h"

namespace Corvane::Tools::LevelEditor {
namespace {

using Severity = LevelDiagnostic::Severity;

// An empty name, a missing member and a value that is not a boolean all read as false, so a number
// 1 does not switch anything on.
bool Flag(const platform::Json& params, const std::string& name) {
    if (name.empty()) return false;
    const auto it = params.find(name);
    return it != params.end() && it->is_boolean() && it->get<bool>();
}

std::optional<double> NumberOf(const platform::Json& params, const std::string& name) {
    const auto it = params.find(name);
    if (it == params.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// Drops needless decimals, so a link number read as the double 3.0 is shown as "3".
std::string Number(double v) {
    return fmt::format("{:g}", v);
}

// The part of the track an object takes, seen from above: a box, or a circle for a turning part.
struct Area {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool round = false;  // then the circle's centre is the box's and its radius half its width

    float radius() const { return (maxX - minX) * 0.5f; }
    float centreX() const { return (minX + maxX) * 0.5f; }
    float centreZ() const { return (minZ + maxZ) * 0.5f; }
    std::string ToString() const {
        return fmt::format("x {:.2f} … {:.2f}, z {:.2f} … {:.2f}", minX, maxX, minZ, maxZ);
    }
};

// Takes half sizes: centre x 2 with half width 0.5 spans 1.5 to 2.5.
Area Box(float cx, float cz, float hw, float hd) {
    return {cx - hw, cx + hw, cz - hd, cz + hd, false};
}

// The result is a plain box even for two circles, so it may cover more than the two areas but
// never less.
Area Union(const Area& a, const Area& b) {
    return {std::min(a.minX, b.minX), std::max(a.maxX, b.maxX), std::min(a.minZ, b.minZ),
            std::max(a.maxZ, b.maxZ), false};
}

// Areas must cut into each other by more than kTouching to overlap, so objects set edge to edge
// pass. Three cases are told apart: two circles, a circle and a box, and two boxes.
bool Overlap(const Area& a, const Area& b) {
    const float e = LevelLayoutRules::kTouching;
    if (a.round && b.round) {
        const float dx = a.centreX() - b.centreX(), dz = a.centreZ() - b.centreZ();
        // The test for a positive reach is needed because squaring would turn a negative reach
        // into a valid-looking distance.
        const float reach = a.radius() + b.radius() - e;
        return reach > 0 && dx * dx + dz * dz < reach * reach;
    }
    if (a.round || b.round) {
        const Area& c = a.round ? a : b;
        const Area& box = a.round ? b : a;
        // Distance from the circle's centre to the nearest point of the box, zero on an axis where
        // the centre lies within the box. For a box from x 1 to 3 and a centre at 5 it is max(-4,
        // 0, 2) = 2.
        const float dx = std::max({box.minX - c.centreX(), 0.0f, c.centreX() - box.maxX});
        const float dz = std::max({box.minZ - c.centreZ(), 0.0f, c.centreZ() - box.maxZ});
        const float r = c.radius() - e;
        return r > 0 && dx * dx + dz * dz < r * r;
    }
    return a.minX < b.maxX - e && b.minX < a.maxX - e && a.minZ < b.maxZ - e && b.minZ < a.maxZ - e;
}

// Where an object stands and everything it may reach as it moves.
struct Room {
    // Overlap of two of these is an error; overlap of what is swept is at most a warning.
    Area still;
    Area sweep;  // the bounds of `parts`
    // Everywhere it may be as it moves: the place of each stretch of its path, its slide, its turn.
    std::vector<Area> parts;
    bool moves = false;

    // Keeps sweep equal to the bounds of all parts. The first part replaces the default area,
    // which would otherwise drag the bounds to the origin.
    void Add(const Area& part) {
        sweep = parts.empty() ? part : Union(sweep, part);
        parts.push_back(part);
    }
};

bool SweepsMeet(const Room& a, const Room& b) {
    // The bounds are a cheap first test. They can meet where the objects cannot, as in the empty
    // corner of an L-shaped path, so the parts decide.
    if (!Overlap(a.sweep, b.sweep)) return false;
    for (const Area& p : a.parts)
        for (const Area& q : b.parts)
            if (Overlap(p, q)) return true;
    return false;
}

// The path's points, relative to the place; a Bezier path's handles too, when `bezier`.
std::vector<glm::vec3> PathPoints(const PlacedObject& o, const LevelMotion& m, bool bezier) {
    std::vector<glm::vec3> points;
    const auto it = o.parameters.find(m.pathPoints);
    if (it == o.parameters.end() || !it->is_array()) return points;
    // Entries without numeric x and z are left out silently; the remaining points then join up as
    // if the bad one were not there.
    auto add = [&](const platform::Json& p) {
        if (!p.is_object() || !p.value("x", platform::Json()).is_number() ||
            !p.value("z", platform::Json()).is_number())
            return;
        // Height is dropped, so the stretch lengths measured in RoomOf are distances on the
        // ground.
        const glm::vec3 q(p["x"].get<float>(), 0.0f, p["z"].get<float>());
        if (std::isfinite(q.x) && std::isfinite(q.z)) points.push_back(q);
    };
    for (const platform::Json& point : *it) {
        if (!point.is_object()) continue;
        if (point.contains("position")) add(point["position"]);
        if (bezier) {
            if (point.contains("tangent")) add(point["tangent"]);
            if (point.contains("tangent2")) add(point["tangent2"]);
        }
    }
    return points;
}

// Slides and FollowsPath are never both true. When both flags are set, slideOverridesPath picks
// the slide if true and the path if false. An empty enabledBy means that no switch is needed.
bool Slides(const PlacedObject& o, const LevelMotion& m) {
    if (!m.enabledBy.empty() && !Flag(o.parameters, m.enabledBy)) return false;
    if (!Flag(o.parameters, m.slideBy)) return false;
    return m.slideOverridesPath || !Flag(o.parameters, m.pathBy);
}

bool FollowsPath(const PlacedObject& o, const LevelMotion& m) {
    if (!m.enabledBy.empty() && !Flag(o.parameters, m.enabledBy)) return false;
    if (!Flag(o.parameters, m.pathBy)) return false;
    return !m.slideOverridesPath || !Flag(o.parameters, m.slideBy);
}

// Gives the room in track coordinates, or nullopt for an inactive object or a template without a
// footprint. The caller must have made sure that o.reference is set.
std::optional<Room> RoomOf(const PlacedObject& o) {
    const LevelFootprint& f = o.reference->record.footprint;
    if (!f.declared() || !o.active) return std::nullopt;
    const glm::vec3 p = o.root.LocalPosition;
    // A mirrored object with a negative scale takes as much room as an unmirrored one; without abs
    // its box would have min above max.
    const glm::vec3 s = glm::abs(o.root.LocalScale);
    // A place or size no float holds is reported by the placement rules; it has no room to compare.
    const glm::vec3 far = glm::abs(p) + s;
    // Both terms are non-negative, so the sum cannot cancel out, and one test catches NaN and
    // infinity on either axis.
    if (!std::isfinite(far.x + far.z) || std::max(far.x, far.z) > 1e6f) return std::nullopt;
    Room room;
    if (f.round) {
        // A turning part: all of its room is a sweep, and what stands still is only its hub.
        const float r = f.halfWidth * std::max(s.x, s.z);
        Area circle = Box(p.x, p.z, r, r);
        circle.round = true;
        room.Add(circle);
        // A hub without width overlaps only a box that it lies inside, so two turning parts can
        // bring a warning but never the error for standing in each other.
        room.still = Box(p.x, p.z, 0.0f, 0.0f);
        room.moves = true;
        return room;
    }
    const float hw = f.halfWidth * s.x, hd = f.halfDepth * s.z;
    room.still = Box(p.x, p.z, hw, hd);
    room.Add(room.still);
    if (f.slide > 0.0f) {
        // The template's own sideways slide widens the box along x only and stays centred on the
        // object's place.
        room.Add(Box(p.x, p.z, f.reach() * s.x, hd));
        room.moves = true;
    }
    const LevelMotion& m = o.reference->record.motion;
    if (Slides(o, m)) {
        // The slide's ends are used as track positions, neither added to p.x nor scaled. From -2
        // to 2 with half width 0.5, the object sweeps -2.5 to 2.5.
        room.Add({m.slideFrom - hw, m.slideTo + hw, p.z - hd, p.z + hd});
        room.moves = true;
    }
    if (FollowsPath(o, m)) {
        // Path type 2 is the one treated as a Bezier curve; a missing or non-numeric type counts
        // as 0 and gives straight stretches.
        const bool bezier = NumberOf(o.parameters, m.pathType).value_or(0) == 2;
        const std::vector<glm::vec3> points = PathPoints(o, m, bezier);
        // Path points are offsets scaled with the object: place 1, offset 2 and scale 1.5 put the
        // centre at 4.
        auto at = [&](const glm::vec3& q) { return Box(p.x + q.x * s.x, p.z + q.z * s.z, hw, hd); };
        if (bezier) {
            // Its curve keeps within its points and handles.
            for (const glm::vec3& q : points)
                room.sweep = Union(room.sweep, at(q));
            // One box replaces the parts gathered so far. Nothing is lost, as sweep already held
            // the resting place and any slide before the points were joined to it.
            room.parts = {room.sweep};
        } else {
            // Along each stretch between two points, a step at a time.
            constexpr float kStep = 0.25f;
            for (size_t i = 0; i < points.size(); ++i) {
                room.Add(at(points[i]));
                // The last point has no stretch after it; the path is not closed back to its
                // start.
                if (i + 1 == points.size()) break;
                // Bounds the work for far-apart points. At 0.25 a step the cap is reached at 1000
                // units, and longer stretches get wider steps.
                constexpr double kMostSteps = 4000;
                const glm::vec3 d = points[i + 1] - points[i];
                // Worked out in double and tested for finiteness before the cast, as converting an
                // infinite or oversized value to int is undefined. A stretch of 1 unit gives 4
                // steps, so the loop adds three places between the ends; two equal points give 0
                // steps and no division.
                const double wanted = std::ceil(static_cast<double>(glm::length(d)) / kStep);
                const int steps =
                    static_cast<int>(std::isfinite(wanted) ? std::min(wanted, kMostSteps) : kMostSteps);
                for (int k = 1; k < steps; ++k)
                    room.Add(at(points[i] + d * (static_cast<float>(k) / static_cast<float>(steps))));
            }
        }
        // A path without a usable point leaves the object standing, so it does not count as
        // moving.
        room.moves = room.moves || !points.empty();
    }
    return room;
}

// Holds references to the caller's vectors, so it must not outlive them; Check uses it for a
// single run.
class Rules {
  public:
    Rules(const std::vector<PlacedObject>& objects, const std::vector<TemplateReference>& reference,
          std::vector<LevelDiagnostic>& out)
        : objects_(objects), reference_(reference), out_(out) {}

    void Error(const std::string& where, std::string message) {
        out_.push_back({Severity::Error, where, std::move(message)});
    }
    void Warning(const std::string& where, std::string message) {
        out_.push_back({Severity::Warning, where, std::move(message)});
    }

    // Looks at scale, height and position along the run. Inactive objects are checked as well,
    // while required templates are exempt from the scale and finish rules.
    void Placement() {
        const std::optional<float> finishZ = FinishZ();
        for (const PlacedObject& o : objects_) {
            if (!o.reference) continue;
            const TransformInfo& t = o.root;
            const std::string& name = o.reference->record.name;
            if (!o.reference->record.required) {
                for (int axis = 0; axis < 3; ++axis) {
                    const float a = t.LocalScale[axis];
                    // Written as the condition to pass, so NaN and infinity fall through to the
                    // error. A negative scale of sufficient size passes.
                    if (std::isfinite(a) && std::fabs(a) >= LevelEndRule::kMinScale) continue;
                    Error(fmt::format("{}.RootTransfrom.LocalScale.{}", o.where, "xyz"[axis]),
                          fmt::format("scale {:g} leaves nothing of the {} to meet (at least {:g})", a, name,
                                      LevelEndRule::kMinScale));
                    // One message an object is enough, even when several axes are too small.
                    break;
                }
            }
            const float y = t.LocalPosition.y;
            if (y < -kTouching) {
                // Height of the top above the origin, taken as 0 when the template could not be
                // built. With a top of 1, y -0.5 leaves the object partly visible and gives the
                // warning, while y -2 puts its top at -1 and gives the error.
                const float top =
                    o.reference->built ? o.reference->measured.max().y * std::fabs(t.LocalScale.y) : 0.0f;
                if (y + top <= 0.0f)
                    Error(o.where + ".RootTransfrom.LocalPosition.y",
                          fmt::format("y {:g} puts the whole {} under the track (its top is {:.2f} above its "
                                      "origin): the runner and the bullets pass over it",
                                      y, name, top));
                else
                    Warning(o.where + ".RootTransfrom.LocalPosition.y",
                            fmt::format("y {:g} sinks the {} into the track (objects stand on it at y 0)", y,
                                        name));
            }
            // Without an active finish object there is nothing to compare with, and this rule is
            // skipped.
            if (finishZ && !o.reference->record.required && t.LocalPosition.z > *finishZ + kTouching)
                Error(
                    o.where + ".RootTransfrom.LocalPosition.z",
                    fmt::format("z {:g} is past the Finish (z {:g}): the run ends there, and the finish row "
                                "runs on from it",
                                t.LocalPosition.z, *finishZ));
        }
    }

    void Paths() {
        for (const PlacedObject& o : objects_) {
            if (!o.reference) continue;
            const LevelMotion& m = o.reference->record.motion;
            // Asking FollowsPath rather than the flag alone spares objects whose slide overrides
            // the path.
            if (m.pathBy.empty() || !FollowsPath(o, m)) continue;
            const auto it = o.parameters.find(m.pathPoints);
            // Counts the raw entries of the list, malformed ones included; a missing member or one
            // that is not a list counts as 0.
            const size_t n = it != o.parameters.end() && it->is_array() ? it->size() : 0;
            if (n >= 2) continue;
            Error(o.where + ".ParametersJSON." + m.pathBy,
                  fmt::format("{} is set but {} holds {} point{}: a path needs at least two, or the object "
                              "has nowhere to go",
                              m.pathBy, m.pathPoints, n, n == 1 ? "" : "s"));
        }
    }

    // Matches senders to receivers by template name and number in three steps: collect the
    // receivers, check each sender against them, then warn of receivers that no sender named.
    // Inactive objects take part on neither side.
    void Links() {
        // Receivers by template and number.
        std::map<std::string, std::map<double, std::vector<size_t>>> receivers;
        // Maps a receiving template to the parameter holding its number. Sender and receiver carry
        // the number under the same parameter name.
        std::map<std::string, std::string> linkParameter;
        for (const TemplateReference& t : reference_)
            if (t.record.link.declared()) linkParameter[t.record.link.target] = t.record.link.parameter;
        for (size_t i = 0; i < objects_.size(); ++i) {
            const PlacedObject& o = objects_[i];
            if (!o.reference || !o.active) continue;
            const auto param = linkParameter.find(o.reference->record.name);
            if (param == linkParameter.end()) continue;
            // Stores indices into objects_, so that a message can name each receiver's place in
            // the file.
            if (auto id = NumberOf(o.parameters, param->second)) receivers[param->first][*id].push_back(i);
        }
        std::map<std::string, std::map<double, bool>> served;
        for (size_t i = 0; i < objects_.size(); ++i) {
            const PlacedObject& o = objects_[i];
            if (!o.reference || !o.active || !o.reference->record.link.declared()) continue;
            const LevelLink& link = o.reference->record.link;
            const std::optional<double> id = NumberOf(o.parameters, link.parameter);
            if (!id) continue;
            const std::string where = o.where + ".ParametersJSON." + link.parameter;
            // The lookup inserts an empty list for a number that no receiver has, which is why the
            // listing of known numbers below skips empty lists.
            const std::vector<size_t>& to = receivers[link.target][*id];
            // Marked before the checks, so receivers that share a number or stand too early are
            // not also reported as having no sender.
            served[link.target][*id] = true;
            if (to.empty()) {
                std::string known;
                for (const auto& [number, at] : receivers[link.target])
                    if (!at.empty()) known += (known.empty() ? "" : ", ") + Number(number);
                Error(where, fmt::format("no {} has {} {}: what this gate collects goes nowhere ({})",
                                         link.target, link.parameter, Number(*id),
                                         known.empty() ? fmt::format("the level has no {}", link.target)
                                                       : fmt::format("the level's are {}", known)));
                continue;
            }
            if (to.size() > 1) {
                std::string list;
                for (size_t k : to)
                    list += (list.empty() ? "" : ", ") + objects_[k].where;
                Error(where, fmt::format("{} {} names {} {}s ({}): the gate sends to only one of them; give "
                                         "each its own number",
                                         link.parameter, Number(*id), to.size(), link.target, list));
                continue;
            }
            const PlacedObject& target = objects_[to.front()];
            // Equal z counts as too early too: the receiver has to stand further along the run
            // than its sender.
            if (target.root.LocalPosition.z <= o.root.LocalPosition.z)
                Error(where,
                      fmt::format("its {} ({}) stands at z {:g}, before this gate (z {:g}): the runner "
                                  "has passed it before the stairs arrive",
                                  link.target, target.where, target.root.LocalPosition.z,
                                  o.root.LocalPosition.z));
        }
        // Lists left empty by the lookups above produce no warning, as the innermost loop has
        // nothing to visit.
        for (const auto& [target, byNumber] : receivers)
            for (const auto& [number, at] : byNumber)
                if (!served[target][number])
                    for (size_t k : at)
                        Warning(objects_[k].where + ".ParametersJSON." + linkParameter[target],
                                fmt::format("nothing sends to {} {}: its lanes fill only on the first level, "
                                            "where the basic lane fills by itself",
                                            linkParameter[target], Number(number)));
    }

    // Finds values that were written but are not the one the selector reads. With values A and B
    // and selector 1, B is read; a level that gives only A gets the error, since B stays at its
    // default.
    void SelectedValues() {
        for (const PlacedObject& o : objects_) {
            if (!o.reference) continue;
            const LevelSelectedValue& sel = o.reference->record.selectedValue;
            if (!sel.declared()) continue;
            const std::optional<double> v = NumberOf(o.parameters, sel.selector);
            // Must come before the casts to an index. For three values it lets through 0, 1 and 2;
            // 1.5 fails the trunc test, and so does NaN, which equals nothing.
            if (!v || *v < 0 || *v >= static_cast<double>(sel.values.size()) || std::trunc(*v) != *v)
                continue;  // the member's own check reports it
            const std::string& read = sel.values[static_cast<size_t>(*v)];
            // When the value that is read was given, further values beside it are tolerated.
            if (o.given.contains(read)) continue;
            std::string label = Number(*v);
            // Adds the selector's word for the number to the message when its description has one.
            if (const ParameterReference* p = o.reference->FindParameter(sel.selector))
                if (static_cast<size_t>(*v) < p->description.values.size())
                    label += " " + p->description.values[static_cast<size_t>(*v)];
            for (const std::string& other : sel.values) {
                if (other == read || !o.given.contains(other)) continue;
                const ParameterReference* r = o.reference->FindParameter(read);
                Error(o.where + ".ParametersJSON." + other,
                      fmt::format("{} is {}, which reads {}, not {}: this value does nothing and the gate "
                                  "shows {} {}; set {} instead, or the {} this value is for",
                                  sel.selector, label, read, other, read, r ? r->defaultJson : "its default",
                                  read, sel.selector));
            }
        }
    }

    void Overlaps() {
        // Kept parallel to objects_, with nullopt where there is no room, so one index serves
        // both.
        std::vector<std::optional<Room>> rooms;
        for (const PlacedObject& o : objects_)
            rooms.push_back(o.reference ? RoomOf(o) : std::nullopt);
        // Along the run, so that only objects whose sweeps share some z are compared: a level of
        // many objects costs about as many comparisons as it has neighbours.
        std::vector<size_t> order;
        for (size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i]) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return rooms[a]->sweep.minZ < rooms[b]->sweep.minZ; });
        std::vector<std::pair<size_t, size_t>> pairs;  // (later, earlier) in file order
        std::vector<size_t> open;
        for (size_t k : order) {
            const Area& sweep = rooms[k]->sweep;
            // Rooms come in order of their near edge, so one that ends before this room starts
            // cannot meet a later one either. A room from z 0 to 2 is dropped when the next starts
            // at 2.
            std::erase_if(open, [&](size_t o) { return rooms[o]->sweep.maxZ <= sweep.minZ; });
            for (size_t o : open)
                pairs.emplace_back(std::max(k, o), std::min(k, o));
            open.push_back(k);
        }
        // Puts the messages back in file order, whatever order the sweep along z found the pairs
        // in.
        std::sort(pairs.begin(), pairs.end());
        for (const auto& [j, i] : pairs) {
            const Room& a = *rooms[i];
            const Room& b = *rooms[j];
            // Standing in each other is tested first and hides the warning about moving. Pick-ups
            // are exempt from the warning but not from this error.
            if (Overlap(a.still, b.still)) {
                Error(objects_[j].where + ".RootTransfrom.LocalPosition",
                      fmt::format("stands in {} ({} and {}): one hides the other from the bullets and "
                                  "the runner meets both at once",
                                  objects_[i].where, a.still.ToString(), b.still.ToString()));
            } else if ((a.moves || b.moves) && SweepsMeet(a, b) && !objects_[i].reference->record.pickUp &&
                       !objects_[j].reference->record.pickUp) {
                Warning(objects_[j].where + ".RootTransfrom.LocalPosition",
                        fmt::format("may run into {} as they move (they sweep {} and {})", objects_[i].where,
                                    a.sweep.ToString(), b.sweep.ToString()));
            }
        }
    }

  private:
    // The finish is recognised by its record, as the first active object whose template is both
    // required and unique, not by a template name.
    std::optional<float> FinishZ() const {
        for (const PlacedObject& o : objects_)
            if (o.reference && o.reference->record.required && o.reference->record.unique && o.active)
                return o.root.LocalPosition.z;
        return std::nullopt;
    }

    static constexpr float kTouching = LevelLayoutRules::kTouching;
    const std::vector<PlacedObject>& objects_;
    const std::vector<TemplateReference>& reference_;
    std::vector<LevelDiagnostic>& out_;
};

}  // namespace

// Adds to out without clearing it, so findings of earlier checks stay in front.
void LevelLayoutRules::Check(const std::vector<PlacedObject>& objects,
                             const std::vector<TemplateReference>& reference,
                             std::vector<LevelDiagnostic>& out) {
    Rules rules(objects, reference, out);
    rules.Placement();
    rules.Paths();
    rules.Links();
    rules.SelectedValues();
    rules.Overlaps();
}

}  // namespace Corvane::Tools::LevelEditor
