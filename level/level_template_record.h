#pragma once
// One level template, declared once beside its builder in content/: the name level files give it,
// the builder, the room it takes on the track, what it does to the runner and what its parameters
// mean. The template library gets the builder from it; the template reference (docs/templates.md),
// the level checker, the map and the built-in player read the rest.
#include <string>
#include <vector>

#include "level/parameter_description.h"
#include "platform/core/templates.h"

namespace Corvane::Tools::LevelEditor {

// The part of the track a placed object takes at scale 1, around its origin (x across the track,
// z along the run), moving parts included where they reach: what the built-in player steers by,
// and what the map shades for an obstacle. All zero: the built-in player does not look at it.
struct LevelFootprint {
    float halfWidth = 0.0f;
    float halfDepth = 0.0f;
    // A part turning round the origin: the room is the circle of radius halfWidth it sweeps.
    bool round = false;
    // A part sliding across the track, this far each way from the origin: the object is seen where
    // that part is, and halfWidth and halfDepth are the part's own.
    float slide = 0.0f;

    bool declared() const { return halfWidth > 0.0f; }
    // How far the room reaches across the track from the origin, the slide included.
    float reach() const { return halfWidth + slide; }
};

// How a placed object may move during a run, read from its parameters: what the level checker
// sweeps when it looks for objects running into each other, and where a path needs its points.
struct LevelMotion {
    std::string enabledBy;  // a bool parameter every motion needs on ("" when none does)
    std::string slideBy;    // a bool parameter that turns on the side slide ("" when it has none)
    // The track x the object's origin goes between while sliding, wherever it was placed.
    float slideFrom = 0.0f;
    float slideTo = 0.0f;
    std::string pathBy;      // a bool parameter that makes it follow its path ("" when it has none)
    std::string pathPoints;  // the array parameter holding the path's points, relative to the place
    // The path's curve type parameter; for a Bezier curve (value 2) the handles bound the path too.
    std::string pathType;
    // Both on: the slide wins and the path is ignored (a gate); otherwise the path wins (an enemy).
    bool slideOverridesPath = false;

    bool declared() const { return !slideBy.empty() || !pathBy.empty(); }
};

// An object that sends something to another further along the run, found by a shared number:
// a stair gate's stairs go to the stair machine with the same machineID.
struct LevelLink {
    std::string parameter;  // the number, under the same name on both
    std::string target;     // the template that receives

    bool declared() const { return !target.empty(); }
};

// A parameter that says which of several value parameters counts: a power gate's Type picks
// FireRate, Range, Damage or Height. `values[i]` is the one read when the selector is i.
struct LevelSelectedValue {
    std::string selector;
    std::vector<std::string> values;

    bool declared() const { return !selector.empty(); }
};

struct LevelTemplateRecord {
    std::string name;
    platform::TemplateLibrary::Builder build;
    LevelFootprint footprint;
    std::string effect;  // what it does to the runner, in a few sentences
    std::vector<ParameterDescription> parameters;
    LevelMotion motion;
    LevelLink link;
    LevelSelectedValue selectedValue;
    // Taken by running through it: it may stand where a moving part passes (reaching for it past
    // the danger is the point), only not inside something that stands still.
    bool pickUp = false;
    bool required = false;  // a level must hold at least one
    bool unique = false;    // a level holds at most one
};

}  // namespace Corvane::Tools::LevelEditor
