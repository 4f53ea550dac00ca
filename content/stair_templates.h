#pragma once
// Templates of the stair system: "Stair" (one step, 1 wide so its x scale is its width, origin at
// the middle of its tread), "StairCarrier" (the cart that takes a gate's stairs along the
// conveyor), "StairGate" (a frame 3.2 wide across the track that stacks one stair per hit) and
// "StairSequence" (the stair machine: lane gates at its origin, bars and "+N" labels over them,
// the intake and its hand on the left over the conveyor).
namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

// "Stair" and "StairCarrier", which the gates and machines make.
void RegisterStairTemplates(platform::TemplateLibrary& templates);
// The level templates "StairGate" and "StairSequence".
void AddStairTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
