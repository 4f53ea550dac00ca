#pragma once
// The page a level designer writes level files from (docs/levels.md): the file's whole shape with
// a small complete example, every member, units and axes, the track, the runner's pace and how
// many stairs a stair gate collects. Made from the level records and the templates' reference,
// with the pace and the guns' figures handed in from the game's data files.
#include <string>
#include <vector>

#include "level/template_reference.h"

namespace Corvane::Tools::LevelEditor {

struct LevelFileFacts {
    struct Weapon {
        std::string name;          // "REVOLVER"
        float shotsPerSecond = 0;  // at the runner's fire rate 1
        float bulletSpeed = 0;     // units/s
    };
    float runSpeed = 0;             // units/s
    float startFireRate = 1;        // the runner's fire rate before any gate or upgrade
    float startRange = 1;           // a bullet's lifetime in seconds, likewise
    int maxStairs = 0;              // a stair gate holds at most this many
    float gateNeighbourRadius = 0;  // a power gate passed switches off the others this near
    std::vector<Weapon> weapons;    // in the order the runner's gun evolves
};

// The stairs one gun puts into a stair gate it runs straight at: it fires from the moment its
// bullets reach the gate (bullet speed × range ahead) until the runner passes the gate.
float StairsPerGun(const LevelFileFacts::Weapon& weapon, float fireRate, float range, float runSpeed,
                   int maxStairs);

// The example level of the page, as a level file's text.
std::string ExampleLevel(const std::vector<TemplateReference>& templates);

std::string LevelFileReferenceMarkdown(const std::vector<TemplateReference>& templates,
                                       const LevelFileFacts& facts);

}  // namespace Corvane::Tools::LevelEditor
