/*
 * Builds the template reference in a temporary scene holding the game's records, then combines
 * those records, rule constants and the reference's weapon names into the figures for the level
 * file page.
 */
#include "editor/game_template_reference.h"

#include "combat/gun_data.h"
#include "content/game_records.h"
#include "content/scene_records.h"
#include "core/names.h"
#include "gates/multiplier_gate.h"
#include "gates/stair_sm.h"
#include "level/level_template_catalog.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace editor {

std::vector<Corvane::Tools::LevelEditor::TemplateReference> DescribeGameTemplates(
    platform::Engine& engine, const content::RegisteredContent& registered) {
    // A weapon block's gun takes the weapon records, as in the game scene.
    platform::Scene scratch(engine.services());
    // Added before the templates are described, because a behaviour built in the scene can only
    // find records that are already there.
    scratch.AddModule<content::SceneRecords>(registered.records);
    return Corvane::Tools::LevelEditor::DescribeLevelTemplates(*registered.catalog, scratch);
}

Corvane::Tools::LevelEditor::LevelFileFacts GameLevelFileFacts(
    const content::GameRecords& records,
    const std::vector<Corvane::Tools::LevelEditor::TemplateReference>& reference) {
    Corvane::Tools::LevelEditor::LevelFileFacts facts;
    facts.runSpeed = records.playerTuning.moveSpeed;
    facts.startFireRate = Corvane::Core::SettingKeys::FireRate.defaultValue;
    facts.startRange = Corvane::Core::SettingKeys::Range.defaultValue;
    facts.maxStairs = Corvane::Stair::StairSM::kMaxStairs;
    facts.gateNeighbourRadius = Corvane::Gameplay::Gate::MultiplierGate::kNeighbourRadius;
    // The weapons by the names a weapon block gives them, in the order the gun evolves.
    std::vector<std::string> names;
    // Without a weapon block or its myWeapon parameter the list stays empty, and the guns below
    // fall back to their GunPrefab.
    for (const auto& t : reference)
        if (t.record.name == Corvane::Core::Templates::WeaponBlock)
            if (const auto* p = t.FindParameter("myWeapon")) names = p->description.values;
    // The index advances past an empty slot too, so names stay matched to slots: slots A, none, C
    // with names n0, n1, n2 give n0 and n2.
    for (size_t i = 0; i < records.weapons.size(); ++i) {
        const auto& gun = records.weapons[i];
        if (!gun) continue;
        facts.weapons.push_back({i < names.size() ? names[i] : gun->GunPrefab, gun->fireRate, gun->speed});
    }
    return facts;
}

}  // namespace editor
