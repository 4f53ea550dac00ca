#pragma once
// The parameters by which a gate moves, alike for power gates and stair gates: a path to follow
// (canMove) or a slide from side to side (isRightMove, which wins). Each gate's descriptions
// append these.
#include <string_view>
#include <vector>

#include "level/parameter_description.h"

namespace Corvane::Gameplay::Gate {

// `atPathEnd`: what the gate does at its path's end when it does not go back and forth, as the end
// of a sentence ("it stops there.").
std::vector<Corvane::Tools::LevelEditor::ParameterDescription> GateMovementDescriptions(
    std::string_view atPathEnd);

}  // namespace Corvane::Gameplay::Gate
