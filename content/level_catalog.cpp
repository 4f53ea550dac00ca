/*
 * Describes in words and numbers what a placed template does to the runner, one entry per
 * template. Entries with settings take their parameter descriptions from the gameplay class
 * concerned, so those follow the class by themselves. The effect texts are written by hand: their
 * distances, counts and times have to be changed together with the game code they describe.
 * Nothing here builds or registers a template.
 */
#include "content/level_catalog.h"

#include "combat/enemy_sm.h"
#include "combat/level_block.h"
#include "combat/weapon_block.h"
#include "gates/multiplier_gate.h"
#include "gates/speed_modifier.h"
#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"

namespace content {

// Builds a fresh list on each call, running the ParameterDescriptions() functions again, and hands
// it over by value; nothing is cached, so keep the result rather than calling in a loop. A name
// has to match the one the template is registered under: "Finish" here is also the key passed to
// Register in level_templates.cpp.
std::vector<Corvane::Tools::LevelEditor::LevelTemplateInfo> LevelTemplateCatalog() {
    // The shared ending of the four obstacle entries, kept in one place so that they can't drift
    // apart. It starts with a space because it is joined straight after a full stop. The first
    // part of each sum is wrapped in std::string, since two C strings can't be added with +.
    const char* obstacle =
        " Touching it pushes the runner back 2.5 units; the second touch removes the part touched.";
    // Designated initialisers must keep the order in which the struct declares its fields; a field
    // left out takes its default, and only Finish sets `required` and `unique`. Some figures add
    // up from others: the sliding saw travels to x 2 with radius 0.8, hence 2.8, and the 5.2-long
    // bar reaches 2.6 each way. The finish slots stand 5 apart from z 3.6, so the 27th is at 3.6 +
    // 26 * 5 = 133.6: changing FinishSlotMultiplier::kSlotCount or the spacing means new text
    // here.
    return {
        {.name = "LevelBlock",
         .effect = "A shootable block with its health written on it; when the health runs out it breaks "
                   "and drops a dollar. Running into it pushes the runner back 3.5 units; the third touch "
                   "switches it off.",
         .parameters = Corvane::LevelBlock::ParameterDescriptions()},
        {.name = "WeaponBlock",
         .effect = "A shootable block holding a gun; when it breaks the gun drops and the runner picks it "
                   "up by running into it (up to five guns). Running into the block pushes the runner back "
                   "3.5 units; the third touch switches it off.",
         .parameters = Corvane::WeaponBlock::ParameterDescriptions()},
        {.name = "MultiplierGate",
         .effect = "A power gate across the track, 3.2 wide and under 1 deep, showing a statistic and a "
                   "signed value that every bullet hitting it raises. Running through it changes that "
                   "statistic of the runner (fire rate, range, bonus damage or height) and switches off "
                   "the gates within 6 units, so of two side by side (x -1.65 and 1.65) only the one "
                   "passed counts; the gate then sinks into the track. A locked gate gives nothing until "
                   "enough hits open it and pushes the runner back 2.5 units the first time it is run into.",
         .parameters = Corvane::Gameplay::Gate::MultiplierGate::ParameterDescriptions()},
        {.name = "Enemy",
         .effect = "A character about 1.8 tall with its hit points over its head; shot down it falls, "
                   "throws out a dollar and sinks into the track. One set to move starts running once the "
                   "runner is within 40 units: sliding across the track or along its path. Running into "
                   "it pushes the runner back 2.5 units and costs it one hit point; the third touch "
                   "switches it off.",
         .parameters = Corvane::Enemy::EnemySM::ParameterDescriptions()},
        {.name = "SpeedModifier",
         .effect = "A pad across the track, 4 units along the run: the runner's speed changes while it is "
                   "on the pad and returns to the base speed after it.",
         .parameters = Corvane::SpeedModifier::ParameterDescriptions()},
        {.name = "StairGate",
         .effect = "A frame across the track that collects one stair per bullet (up to 16; the label "
                   "stops at +15 FT). The runner passes through it; once past, the gate sinks and a cart "
                   "takes its stairs along the conveyor to the StairSequence with the same machineID. A "
                   "locked gate must be shot open first, and touching it pushes the runner back 2.5 units.",
         .parameters = Corvane::Stair::StairSM::ParameterDescriptions()},
        {.name = "StairSequence",
         .effect = "A stair machine across the track with one to three lanes, each showing its capacity "
                   "(+N) and a bar that fills with the stairs delivered here (basic lane first). Running "
                   "through a full lane's gate climbs it: one foot of height per stair, after which the "
                   "rest of the level is lifted to the top stair and pushed 0.55 units forward per stair. "
                   "A lane that is not full gives nothing. On the first level the basic lane fills by "
                   "itself.",
         .parameters = Corvane::StairSequence::ParameterDescriptions()},
        {.name = "ObstacleCylinder",
         .effect = std::string(
                       "A post with a 5.2-long bar turning round it once every 2 s: the bar sweeps a circle "
                       "5.2 across (x and z -2.6 … 2.6 around the origin).") +
                   obstacle},
        {.name = "ObstacleSaw",
         .effect =
             std::string("A spinning saw blade (radius 0.9) standing in a slot at the origin.") + obstacle},
        {.name = "ObstacleSawLine",
         .effect =
             std::string("A saw blade (radius 0.8) sliding along a rail from x -2 to 2 and back every 6 s: "
                         "it sweeps x -2.8 … 2.8.") +
             obstacle},
        {.name = "ObstacleSawOnCylinder",
         .effect =
             std::string("A turning post carrying a wide saw (radius 1.3) at height 1.1: it sweeps a circle "
                         "2.6 across around the origin.") +
             obstacle},
        {.name = "Money",
         .effect = "A spinning dollar to pick up: running through it adds money to the purse (more with "
                   "the Income upgrade and with height)."},
        {.name = "Finish",
         .effect = "The end of the track: its camera takes over as the runner crosses it, and the row of 27 "
                   "finish slots runs along +z from it, one every 5 units (z 3.6 … 133.6). Each slot holds "
                   "three capsules across the track with 2, 12, 22 … hit points, growing slot by slot; a "
                   "burst capsule drops money to pick up. A gun that runs into a standing capsule is "
                   "knocked away; when the last is gone the runner stops, and the slot is the run's score.",
         .required = true,
         .unique = true},
    };
}

}  // namespace content
