#include "content/block_templates.h"

#include "combat/gun_controller.h"
#include "combat/level_block.h"
#include "combat/weapon_block.h"
#include "content/palette.h"
#include "content/weapon_templates.h"
#include "core/names.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"

namespace content {
namespace {

using Corvane::Tools::SP_Guns::GunController;

constexpr float kBlockSize = 1.2f;
constexpr float kHalf = kBlockSize * 0.5f;

// The parts both kinds share: the hit box on the block layer, the body and the health number.
void BuildBlockCore(platform::GameObject& root, Corvane::BlockBehaviour& behaviour) {
    platform::Scene& scene = root.scene();
    platform::Transform& t = root.transform();
    root.SetLayer(Corvane::Core::Layers::Block);
    auto& box = root.AddComponent<platform::BoxCollider>();
    box.SetCenter({0.0f, kHalf, 0.0f});
    box.SetSize(glm::vec3(kBlockSize));

    // The body sits at scale 1 so that punches and shrinks start from it.
    platform::GameObject& body = scene.CreateGameObject("Block", &t);
    body.transform().SetLocalPosition({0.0f, kHalf, 0.0f});
    body.AddComponent<platform::MeshRenderer>(
        platform::SharedMeshes::RoundedCube(glm::vec3(kBlockSize), 0.2f),
        platform::Material("Lit", Palette::BlockGreen));
    behaviour.block = body;

    // Faces the runner, who comes from -z.
    platform::GameObject& label = scene.CreateGameObject("HealthText", &t);
    label.transform().SetLocalPosition({0.0f, kHalf, -kHalf - 0.02f});
    auto& text = label.AddComponent<platform::TextMesh>("0", 0.8f, Palette::TextLight);
    text.outlineColor = Palette::TextOutline;
    text.outlineWidth = 0.07f;
    behaviour.healthText = &text;
    behaviour.targetTimer = 0.1f;
}

void BuildLevelBlock(platform::GameObject& root) {
    auto& block = root.AddComponent<Corvane::LevelBlock>();
    BuildBlockCore(root, block);
}

void BuildWeaponBlock(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    auto& block = root.AddComponent<Corvane::WeaponBlock>();
    BuildBlockCore(root, block);

    // The carried gun spins over the block. Its body is held still until the drop and has no
    // gravity: the track has no floor collider, so a dropped gun hovers where it was freed.
    platform::GameObject& gun = scene.CreateGameObject("WeaponBlockGun", &root.transform());
    gun.transform().SetLocalPosition({0.0f, kBlockSize + 0.45f, 0.0f});
    gun.transform().SetLocalScale(glm::vec3(1.5f));
    auto& rb = gun.AddComponent<platform::Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetConstraints(platform::RigidbodyConstraints::FreezeAll);

    // Child 0: a glow disc under the gun, switched off when the player collects it.
    platform::GameObject& glow = scene.CreateGameObject("WeaponGlow", &gun.transform());
    glow.transform().SetLocalPosition({0.0f, -0.25f, 0.0f});
    auto& glowRenderer = glow.AddComponent<platform::MeshRenderer>(
        platform::SharedMeshes::Cylinder(0.35f, 0.02f),
        platform::Material("Transparent", Palette::Hex(0xFFFFFF, 0.5f)));
    (void)glowRenderer;
    block.weaponPS = glow;

    auto& gc = gun.AddComponent<GunController>();
    gc.isWeaponBlock = true;
    gc.spawnParent = gun.transform();
    gc.weaponBlock = &block;
    AuthorGunController(gc);
    block.gunController = &gc;
    block.GCParent = gun.transform();

    // The hit box the gun takes along when it drops, held by the block until then (Holder →
    // HitBox, as on the runner's own gun: the finish capsules find the controller above it).
    platform::GameObject& holder = scene.CreateGameObject("Holder", &root.transform());
    platform::GameObject& hitBox = scene.CreateGameObject("HitBox", &holder.transform());
    hitBox.SetTag(Corvane::Core::Tags::Player);
    auto& hitBody = hitBox.AddComponent<platform::Rigidbody>();
    hitBody.SetIsKinematic(true);
    hitBody.SetUseGravity(false);
    auto& hitCollider = hitBox.AddComponent<platform::BoxCollider>();
    hitCollider.SetIsTrigger(true);
    hitCollider.SetSize({0.4f, 0.4f, 0.8f});
    holder.SetActive(false);
    block.gunHitBox = holder;
}

}  // namespace

void AddBlockTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    const Corvane::Tools::LevelEditor::LevelFootprint footprint{.halfWidth = kHalf, .halfDepth = kHalf};
    const Corvane::Tools::LevelEditor::LevelMotion slide{.slideBy = "isRightMove",
                                                         .slideFrom = -Corvane::BlockBehaviour::kSlideLimit,
                                                         .slideTo = Corvane::BlockBehaviour::kSlideLimit};
    catalog.Add({.name = Corvane::Core::Templates::LevelBlock,
                 .build = BuildLevelBlock,
                 .footprint = footprint,
                 .effect =
                     "A shootable block with its health written on it; when the health runs out it breaks "
                     "and drops a dollar. Running into it pushes the runner back 3.5 units; the third touch "
                     "switches it off.",
                 .parameters = Corvane::LevelBlock::ParameterDescriptions(),
                 .motion = slide});
    catalog.Add({.name = Corvane::Core::Templates::WeaponBlock,
                 .build = BuildWeaponBlock,
                 .footprint = footprint,
                 .effect =
                     "A shootable block holding a gun; when it breaks the gun drops and the runner picks it "
                     "up by running into it (up to five guns). Running into the block pushes the runner back "
                     "3.5 units; the third touch switches it off.",
                 .parameters = Corvane::WeaponBlock::ParameterDescriptions(),
                 .motion = slide});
}

}  // namespace content
