/*
 * Builds the descriptions of the movement parameters, which MultiplierGate::ParameterDescriptions
 * appends to its own. Slide speed and turning points are formatted from the SideSlide constants,
 * so the text follows when those change. Only the end of the isPingPong sentence differs between
 * callers, through atPathEnd.
 */
#include "gates/gate_movement.h"

#include <fmt/format.h>

#include "gates/side_slide.h"

namespace Corvane::Gameplay::Gate {

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> GateMovementDescriptions(
    std::string_view atPathEnd) {
    // The names are the same keys that MultiplierGate::PrefabData::Fields uses, so renaming one
    // means renaming both.
    return {
        {.name = "splinePoints",
         .meaning =
             "Control points of the path the gate follows when canMove is set, relative to where it is "
             "placed: each {type, position, color, normal, size, tangent, tangent2}; the tangents are "
             "the Bezier handles' positions. At least two points."},
        {.name = "canMove", .meaning = "Follows its path (ignored when isRightMove is set)."},
        {.name = "MoveAmount",
         .meaning = "Speed along the path.",
         .units = "units/s",
         .min = 0.0,
         .max = 20.0},
        {.name = "isRightMove",
         .meaning =
             fmt::format("Slides from side to side at {:g} units/s, turning at track x {:g} and {:g}, once "
                         "the runner is within 40 units.",
                         SideSlide::kSpeed, SideSlide::kRightTurn, SideSlide::kLeftTurn)},
        {.name = "isPingPong",
         .meaning = fmt::format("Goes back and forth along the path; otherwise {}", atPathEnd)},
        {.name = "SplineType",
         .meaning = "Curve through the path's points.",
         .values = {"CatmullRom", "BSpline", "Bezier", "Linear"}},
    };
}

}  // namespace Corvane::Gameplay::Gate
