#pragma once
// The power gate's template, "MultiplierGate": a translucent panel 3.2 wide between two posts with
// a header naming the power and the value in big outlined numbers, standing across the track with
// its origin at the centre of its foot (two side by side at x -1.65 and 1.65 fill a row). It
// carries a cage of loose bars and a padlock, shown while the gate is locked, and the green and
// red sparks of a value change.
namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddGateTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
