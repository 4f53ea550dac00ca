/*
 * Fills one local catalog by passing it through each template family's Add function in turn, then
 * hands it back by value.
 */
#include "content/level_catalog.h"

#include "content/block_templates.h"
#include "content/enemy_templates.h"
#include "content/gate_templates.h"
#include "content/level_templates.h"
#include "content/money_templates.h"
#include "content/obstacle_templates.h"
#include "content/speed_pad_template.h"
#include "content/stair_templates.h"

namespace content {

// Nothing is cached here: each call runs every Add function again, so a caller that needs the
// records repeatedly should keep the result.
Corvane::Tools::LevelEditor::LevelTemplateCatalog GameLevelTemplates() {
    Corvane::Tools::LevelEditor::LevelTemplateCatalog catalog;
    AddBlockTemplates(catalog);
    AddGateTemplates(catalog);
    AddEnemyTemplate(catalog);
    AddSpeedPadTemplate(catalog);
    AddStairTemplates(catalog);
    AddObstacleTemplates(catalog);
    AddMoneyTemplate(catalog);
    AddFinishTemplate(catalog);
    return catalog;
}

}  // namespace content
