#pragma once
// Templates of the shootable blocks: "LevelBlock" and "WeaponBlock", rounded blocks about 1.2 on
// a side resting on the track (origin at the centre of their base), with their health in big
// outlined numbers. The weapon block carries its own gun controller spinning above it.
namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddBlockTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
