#pragma once
// The speed pad's template, "SpeedModifier": a strip across the track, z -2 … 2 around its
// origin, with arrows that scroll the way the pad changes the runner's speed.
namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddSpeedPadTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
