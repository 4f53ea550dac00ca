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

struct LevelTemplateRecord {
    std::string name;
    platform::TemplateLibrary::Builder build;
    LevelFootprint footprint;
    std::string effect;  // what it does to the runner, in a few sentences
    std::vector<ParameterDescription> parameters;
    bool required = false;  // a level must hold at least one
    bool unique = false;    // a level holds at most one
};

}  // namespace Corvane::Tools::LevelEditor
