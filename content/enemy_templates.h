#pragma once
// The "Enemy" template: a character about 1.8 tall (origin at its feet) facing the runner, who
// comes from -z, in one of two bodies — BASIC, a slim runner, and MID, a bulky horned brute — with
// its hit points above its head, a path for the path-following kind, and its hit box on its
// first child ("Rig") on the enemy layer.
namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddEnemyTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
