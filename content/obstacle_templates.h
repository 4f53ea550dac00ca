#pragma once
// The obstacles' templates: "ObstacleCylinder" (a post with a bar sweeping round it),
// "ObstacleSaw" (a saw standing in a slot), "ObstacleSawLine" (a saw sliding along a rail across
// the track), "ObstacleSawOnCylinder" (a turning post carrying a wide saw) and "ObstacleLowWall" (a
// low wall standing on the track). Their touched parts are tagged "Obstacle" and carry trigger
// colliders; the obstacle controller turns and slides them.
// Each template's record is added beside its builder.
namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddObstacleTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);

}  // namespace content
