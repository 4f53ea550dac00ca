/*
 * Writes the Markdown page on level files, section by section, as one string.
 * LevelFileReferenceMarkdown fills it from the templates, the given facts, the checker's track
 * width and records left at their defaults, so a change in those shows on the page. ExampleLevel
 * supplies the sample file and StairsPerGun the cells of the stair table. The sample and much of
 * the prose are fixed text that has to be edited here.
 */
#include "level/level_file_reference.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "level/level_checker.h"
#include "level/level_data.h"
#include "platform/io/json_record.h"

namespace Corvane::Tools::LevelEditor {
namespace {

platform::Json Vector(float x, float y, float z) {
    return {
        {"x", platform::FloatToJson(x)}, {"y", platform::FloatToJson(y)}, {"z", platform::FloatToJson(z)}};
}

// Takes z before x: 20 and -1.65 place a gate at z 20, left of the middle. y stays 0.
platform::Json Placed(const std::string& name, const platform::Json& params, float z, float x) {
    platform::Json o = platform::Json::object();
    o["Object"] = name;
    o["ActiveSelf"] = true;
    // The parameters go in as JSON text inside a string, the form the level file uses, and a set
    // without members becomes an empty string.
    o["ParametersJSON"] = params.empty() ? std::string() : platform::DumpJson(params);
    platform::Json rotation = Vector(0.0f, 0.0f, 0.0f);
    // w 1 with x, y and z at 0 is the unit quaternion, which means no rotation.
    rotation["w"] = platform::FloatToJson(1.0f);
    o["RootTransfrom"] = {{"LocalPosition", Vector(x, 0.0f, z)},
                          {"LocalRotation", rotation},
                          {"LocalScale", Vector(1.0f, 1.0f, 1.0f)}};
    return o;
}

std::string Names(const std::vector<TemplateReference>& templates) {
    std::string out;
    for (const TemplateReference& t : templates)
        out += (out.empty() ? "`" : ", `") + t.record.name + "`";
    return out;
}

}  // namespace

float StairsPerGun(const LevelFileFacts::Weapon& weapon, float fireRate, float range, float runSpeed,
                   int maxStairs) {
    // Guards the division below; a runner that stands still gets 0 rather than an endless count.
    if (runSpeed <= 0.0f) return 0.0f;
    // Bullets reach bulletSpeed × range units ahead, and the runner needs that distance ÷ runSpeed
    // to arrive at the gate. With bullet speed 20, range 0.5 and run speed 5 that is 10 units and
    // 2 seconds; at 4 shots a second and fire rate 1.5 it makes 12 stairs, or 10 if maxStairs is
    // 10. Part of a shot counts for nothing, hence the floor.
    const float seconds = weapon.bulletSpeed * range / runSpeed;
    return std::min(static_cast<float>(maxStairs), std::floor(weapon.shotsPerSecond * fireRate * seconds));
}

// The template list is not used: names and parameters are written out, so a template renamed or
// changed elsewhere must be changed here too.
std::string ExampleLevel(const std::vector<TemplateReference>&) {
    platform::Json objects = platform::Json::array();
    // Listed by growing z, with the finish last and farthest, since nothing may stand past it. The
    // pair at z 20 stands at half the track's half width on either side.
    objects.push_back(Placed("Money", platform::Json::object(), 8.0f, 0.0f));
    objects.push_back(Placed("MultiplierGate", {{"FireRate", 20.0}, {"Type", 0}}, 20.0f, -1.65f));
    objects.push_back(Placed("MultiplierGate", {{"Range", 15.0}, {"Type", 1}}, 20.0f, 1.65f));
    objects.push_back(Placed("StairGate", {{"machineID", 0}}, 40.0f, 0.0f));
    objects.push_back(Placed("LevelBlock", {{"health", 20.0}, {"myColor", 1}}, 55.0f, -1.65f));
    // Shares machineID 0 with the stair gate and stands beyond it, at z 75 against 40, as the
    // page's rules ask of a gate and its machine.
    objects.push_back(Placed("StairSequence", {{"machineID", 0}, {"numberBasicCapacity", 5.0}}, 75.0f, 0.0f));
    objects.push_back(Placed("Finish", platform::Json::object(), 100.0f, 0.0f));
    // The page puts its closing code fence right after this text, so the last newline keeps the
    // fence on a line of its own.
    return platform::DumpJson(platform::Json{{"levelObjects", objects}}) + "\n";
}

std::string LevelFileReferenceMarkdown(const std::vector<TemplateReference>& templates,
                                       const LevelFileFacts& facts) {
    const float halfWidth = LevelChecker::kTrackHalfWidth;
    // This pose and the object below are left at their defaults: they supply values for the "when
    // left out" column, so that it follows the records.
    const TransformInfo pose;
    const LevelObject object;
    std::string md = fmt::format(
        "# Level files\n\n"
        "Made by `build/runshot_levelcheck --level-files` from the code and the data files; a test keeps\n"
        "this page in step, so edit the code, not this page. What each template does and its parameters\n"
        "are in [templates.md](templates.md). Check a file with `build/runshot_levelcheck FILE`.\n\n"
        "## The shape\n\n"
        "A level is one file, `Level N.json`, in the levels folder (`assets/Levels`, or the one named\n"
        "with `--levels DIR`). Files count from 0 and the HUD from 1: `Level 0.json` is the player's\n"
        "Level 1. A file holds one JSON object with one member, `levelObjects`: the list of the level's\n"
        "objects, built in that order. Each object names its template, its parameters and where it\n"
        "stands. A small complete level (a dollar, two power gates side by side, a stair gate and its\n"
        "machine, a block and the finish):\n\n"
        "```json\n{}```\n\n",
        ExampleLevel(templates));

    // Doubled braces print as one, so the triple ones give values inside braces, as in {0, 0, 0}.
    // The arguments are matched by order alone: a row added or moved needs its values moved to the
    // same place below.
    md += fmt::format(
        "## Members\n\n"
        "| member | holds | required | when left out |\n|---|---|---|---|\n"
        "| `levelObjects` | a list of objects | yes | — (the level is refused) |\n"
        "| `Object` | the template's name: {} | yes | — (the level is refused) |\n"
        "| `ActiveSelf` | `true` or `false`: `false` builds the object switched off (it is never met) | no | "
        "`{}` |\n"
        "| `ParametersJSON` | a **string** holding a JSON object of the template's parameters, e.g. "
        "`\"{{\\n    \\\"machineID\\\": 0\\n}}\"`; `\"\"` for a template without any | no | every parameter "
        "keeps its default; so does each one the object leaves out |\n"
        "| `RootTransfrom` | where the object stands: `LocalPosition`, `LocalRotation`, `LocalScale` | "
        "warned | at the level's origin, unrotated, at scale 1 |\n"
        "| `LocalPosition` | `{{\"x\", \"y\", \"z\"}}` in units (below) | no | `{{{:g}, {:g}, {:g}}}` |\n"
        "| `LocalRotation` | a quaternion `{{\"x\", \"y\", \"z\", \"w\"}}`; leave it unrotated | no | "
        "`{{{:g}, {:g}, {:g}, {:g}}}` |\n"
        "| `LocalScale` | `{{\"x\", \"y\", \"z\"}}`; the colliders scale with it; at least {:g} | no | "
        "`{{{:g}, {:g}, {:g}}}` |\n"
        "| `ChildTransfrom` | the pose of the object's first part, in the same shape as `RootTransfrom`; "
        "leave it out | no | the part keeps the template's pose |\n\n"
        "The names are written exactly so, `RootTransfrom` and `ChildTransfrom` included. A member\n"
        "the checker does not know is an error, with the nearest name or the list of valid ones.\n\n",
        Names(templates), object.ActiveSelf ? "true" : "false", pose.LocalPosition.x, pose.LocalPosition.y,
        pose.LocalPosition.z, pose.LocalRotation.x, pose.LocalRotation.y, pose.LocalRotation.z,
        pose.LocalRotation.w, 0.01, pose.LocalScale.x, pose.LocalScale.y, pose.LocalScale.z);

    // Both edges and the width come from the checker's constant: -3.3, 3.3 and 6.6.
    md += fmt::format(
        "## Units and axes\n\n"
        "One unit is one metre. x runs across the track, from {:g} (left) to {:g} (right): the track is\n"
        "{:g} wide. y is up: objects stand on the track at y 0. z runs along the run: the runner starts\n"
        "at z 0 and runs towards +z, and the `Finish` ends the level (nothing may stand past it; its\n"
        "finish row runs on from it). Two gates side by side stand at x -1.65 and 1.65; one at x 0 stands\n"
        "in the middle.\n\n",
        -halfWidth, halfWidth, 2.0f * halfWidth);

    md += fmt::format(
        "## Pace\n\n"
        "The runner runs {:g} units a second (`moveSpeed` in `Data/Player.json`). Rows read well when\n"
        "the player has a second and a half to three seconds for each choice:\n\n"
        "| seconds between rows | units between rows |\n|---|---|\n",
        facts.runSpeed);
    // At a run speed of 5, for example, 1.5 seconds between rows comes to 7.5 units.
    for (float s : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
        md += fmt::format("| {:g} | {:g} |\n", s, s * facts.runSpeed);
    md += fmt::format(
        "\nA power gate that is run through switches off every other power gate within {:g} units:\n"
        "only a pair meant as a choice stands that close. A `SpeedModifier` changes the pace while the\n"
        "runner is on it.\n\n",
        facts.gateNeighbourRadius);

    md += fmt::format(
        "## Stairs\n\n"
        "A stair gate collects one stair per bullet that hits it, up to {}. A gun hits a gate it runs\n"
        "straight at from the moment its bullets reach the gate (bullet speed × range ahead of the\n"
        "runner) until the runner passes it, so one gun gives about\n"
        "shots a second × fire rate × bullet speed × range ÷ {:g} stairs. The runner starts at fire rate\n"
        "{:g} and range {:g} s with the first weapon (power gates and upgrades raise both); each extra gun\n"
        "adds as many again. Stairs one gun gives at range {:g} s (`Data/` weapon files):\n\n",
        facts.maxStairs, facts.runSpeed, facts.startFireRate, facts.startRange, facts.startRange);
    // Sets the heading, the rule under it and the cells alike, so a rate added here widens the
    // whole table; the weapon's name, shots and bullet speed are the three fixed columns before
    // them.
    const std::vector<float> rates = {0.5f, 1.0f, 1.5f, 2.0f};
    md += "| weapon | shots/s | bullet speed |";
    for (float r : rates)
        md += fmt::format(" fire rate {:g} |", r);
    md += "\n|---|---|---|";
    for (size_t i = 0; i < rates.size(); ++i)
        md += "---|";
    md += "\n";
    for (const LevelFileFacts::Weapon& w : facts.weapons) {
        md += fmt::format("| {} | {:g} | {:g} |", w.name, w.shotsPerSecond, w.bulletSpeed);
        for (float r : rates)
            md +=
                fmt::format(" {:g} |", StairsPerGun(w, r, facts.startRange, facts.runSpeed, facts.maxStairs));
        md += "\n";
    }
    // Appended as it stands, with no formatting, so braces here would need no doubling. The lists
    // are prose, so a rule changed in the checker must be changed here by hand.
    md +=
        "\nA `StairSequence` lane is climbable once it holds its capacity, so give the first lane a\n"
        "capacity the gates before it can fill.\n\n"
        "## What the checker holds a level to\n\n"
        "Errors (the level cannot play as written): bad JSON; an unknown template, member or parameter;\n"
        "a value of the wrong type or out of range; no `Finish`, or a second one; a `StairGate` whose\n"
        "`machineID` names no `StairSequence`, names two, or one that stands before the gate; an object\n"
        "past the `Finish`, wholly under the track, or at scale 0; a path switched on (`canMove`,\n"
        "`isBezierMove`) with fewer than two `splinePoints`; two objects standing in each other; a power\n"
        "gate given the value of another `Type` than its own.\n\n"
        "Warnings (likely mistakes): an object off the track or behind the start, sunk into the track, or\n"
        "without `RootTransfrom`; a `StairSequence` no gate sends to (its lanes fill only on the first\n"
        "level); objects whose moving parts may sweep into each other (a dollar may stand where a moving\n"
        "part passes: reaching for it is the point).\n";
    return md;
}

}  // namespace Corvane::Tools::LevelEditor
