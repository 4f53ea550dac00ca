#include "content/weapon_templates.h"

#include <fmt/format.h>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "combat/bullet.h"
#include "combat/gun_controller.h"
#include "combat/gun_data.h"
#include "content/palette.h"
#include "content/scene_records.h"
#include "core/names.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/fx/particle_system.h"
#include "platform/io/resources.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"

namespace content {
namespace {

using Corvane::Tools::SP_Guns::Bullet;
using Corvane::Tools::SP_Guns::GunController;
using Corvane::Tools::SP_Guns::GunData;

// Gun metal comes from the palette's darkest tones; each weapon adds one accent colour.
constexpr glm::vec4 kMetalDark = Palette::Hex(0x1E272E);
constexpr glm::vec4 kMetalMid = Palette::Hex(0x636E72);
constexpr glm::vec4 kMuzzleFlash = Palette::Hex(0xFFC93C);

enum class Shape { Pistol, Rifle, Shotgun, Smg, Sniper, Launcher, Rocket };

struct WeaponLook {
    const char* name;  // class name: record "Data/<name>", templates "GunModel_<name>", "Bullet_<name>"
    Shape shape;
    glm::vec4 accent;
    float bulletSize;
};

// In tier order: the models grow and turn meaner along the list.
const std::array<WeaponLook, 14> kWeapons = {{
    {"Revolver", Shape::Pistol, Palette::Money, 0.16f},
    {"Deagle", Shape::Pistol, Palette::BlockYellow, 0.18f},
    {"WingPistol", Shape::Pistol, Palette::Button, 0.18f},
    {"M4A4", Shape::Rifle, Palette::BlockGreen, 0.18f},
    {"Shotgun_Mid", Shape::Shotgun, Palette::StairGate, 0.26f},
    {"Shotgun_Basic", Shape::Shotgun, Palette::StairEdge, 0.28f},
    {"Famas", Shape::Rifle, Palette::SkyTop, 0.2f},
    {"HandBomber", Shape::Launcher, Palette::BlockGreen, 0.34f},
    {"AK47", Shape::Rifle, Palette::StairGate, 0.22f},
    {"Uzi_Mid", Shape::Smg, Palette::BlockPurple, 0.2f},
    {"Ump45", Shape::Smg, Palette::Enemy, 0.22f},
    {"Mac10", Shape::Smg, Palette::GateNegative, 0.22f},
    {"Awm", Shape::Sniper, Palette::BlockPurple, 0.24f},
    {"RocketLauncher", Shape::Rocket, Palette::GateNegative, 0.4f},
}};

glm::vec4 Opaque(glm::vec4 c) {
    c.a = 1.0f;
    return c;
}

glm::mat4 Place(const glm::vec3& position, const glm::vec3& size, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (pitchDegrees != 0.0f) m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, size);
}

// A barrel along +z: a cylinder laid down, `length` long, ending at z = `tip`.
platform::MeshPart Barrel(float radius, float length, float tip, float y, const glm::vec4& color) {
    return {platform::SharedMeshes::Cylinder(radius, length, 16),
            Place({0.0f, y, tip - length * 0.5f}, glm::vec3(1.0f), 90.0f), color};
}

// The model in its own space, muzzle towards +z; returns where the muzzle is.
std::shared_ptr<platform::Mesh> BuildModelMesh(const WeaponLook& look, int tier, glm::vec3& muzzle) {
    const glm::vec4 accent = Opaque(look.accent);
    const auto box = [](const glm::vec3& size, float radius = 0.04f) {
        return platform::SharedMeshes::RoundedCube(size, radius, 2);
    };
    std::vector<platform::MeshPart> parts;
    // Every gun has a grip and a trigger guard below its body.
    parts.push_back(
        {box({0.12f, 0.3f, 0.14f}), Place({0.0f, -0.17f, -0.08f}, glm::vec3(1.0f), -15.0f), kMetalMid});
    parts.push_back(
        {box({0.05f, 0.06f, 0.14f}, 0.02f), Place({0.0f, -0.07f, 0.06f}, glm::vec3(1.0f)), kMetalDark});
    switch (look.shape) {
        case Shape::Pistol:
            parts.push_back(
                {box({0.16f, 0.16f, 0.42f}), Place({0.0f, 0.02f, 0.08f}, glm::vec3(1.0f)), kMetalDark});
            parts.push_back(
                {box({0.17f, 0.04f, 0.3f}, 0.015f), Place({0.0f, 0.11f, 0.08f}, glm::vec3(1.0f)), accent});
            parts.push_back(Barrel(0.045f, 0.2f, 0.42f, 0.04f, kMetalMid));
            if (tier == 0)  // the revolver's cylinder
                parts.push_back({platform::SharedMeshes::Cylinder(0.1f, 0.14f, 12),
                                 Place({0.0f, 0.0f, 0.02f}, glm::vec3(1.0f), 90.0f), accent});
            if (tier == 2)  // the wing pistol's fins
                for (float side : {-1.0f, 1.0f})
                    parts.push_back({box({0.16f, 0.03f, 0.22f}, 0.01f),
                                     Place({side * 0.13f, 0.06f, 0.0f}, glm::vec3(1.0f)), accent});
            muzzle = {0.0f, 0.04f, 0.44f};
            break;
        case Shape::Rifle:
        case Shape::Smg: {
            const bool smg = look.shape == Shape::Smg;
            const float length = smg ? 0.55f : 0.8f;
            parts.push_back({box({0.16f, 0.18f, length}),
                             Place({0.0f, 0.02f, length * 0.5f - 0.15f}, glm::vec3(1.0f)), kMetalDark});
            parts.push_back({box({0.17f, 0.05f, length * 0.6f}, 0.015f),
                             Place({0.0f, 0.12f, length * 0.35f - 0.1f}, glm::vec3(1.0f)), accent});
            // Magazine, stock and barrel.
            parts.push_back({box({0.1f, smg ? 0.32f : 0.26f, 0.12f}),
                             Place({0.0f, -0.2f, 0.12f}, glm::vec3(1.0f), smg ? 0.0f : 12.0f), accent});
            if (!smg)
                parts.push_back(
                    {box({0.12f, 0.16f, 0.28f}), Place({0.0f, -0.02f, -0.3f}, glm::vec3(1.0f)), kMetalMid});
            const float tip = length - 0.15f + (smg ? 0.12f : 0.25f);
            parts.push_back(Barrel(0.04f, smg ? 0.16f : 0.3f, tip, 0.04f, kMetalMid));
            muzzle = {0.0f, 0.04f, tip + 0.02f};
            break;
        }
        case Shape::Shotgun: {
            parts.push_back(
                {box({0.2f, 0.2f, 0.7f}), Place({0.0f, 0.02f, 0.2f}, glm::vec3(1.0f)), kMetalDark});
            parts.push_back(
                {box({0.16f, 0.12f, 0.3f}), Place({0.0f, -0.06f, 0.3f}, glm::vec3(1.0f)), accent});
            parts.push_back(
                {box({0.13f, 0.16f, 0.3f}), Place({0.0f, -0.03f, -0.28f}, glm::vec3(1.0f)), kMetalMid});
            // Twin barrels.
            for (float side : {-1.0f, 1.0f}) {
                platform::MeshPart barrel = Barrel(0.05f, 0.5f, 0.85f, 0.07f, kMetalMid);
                barrel.transform =
                    glm::translate(glm::mat4(1.0f), {side * 0.055f, 0.0f, 0.0f}) * barrel.transform;
                parts.push_back(barrel);
            }
            muzzle = {0.0f, 0.07f, 0.87f};
            break;
        }
        case Shape::Sniper:
            parts.push_back(
                {box({0.16f, 0.18f, 0.9f}), Place({0.0f, 0.02f, 0.25f}, glm::vec3(1.0f)), kMetalDark});
            parts.push_back(
                {box({0.13f, 0.2f, 0.34f}), Place({0.0f, -0.02f, -0.36f}, glm::vec3(1.0f)), accent});
            parts.push_back(Barrel(0.035f, 0.55f, 1.25f, 0.04f, kMetalMid));
            // Scope with accent rings.
            parts.push_back({platform::SharedMeshes::Cylinder(0.06f, 0.42f, 16),
                             Place({0.0f, 0.2f, 0.2f}, glm::vec3(1.0f), 90.0f), kMetalDark});
            for (float z : {0.0f, 0.4f})
                parts.push_back({platform::SharedMeshes::Cylinder(0.075f, 0.05f, 16),
                                 Place({0.0f, 0.2f, z}, glm::vec3(1.0f), 90.0f), accent});
            muzzle = {0.0f, 0.04f, 1.27f};
            break;
        case Shape::Launcher:
            // The hand bomber: a fat drum and a short wide tube.
            parts.push_back(
                {box({0.18f, 0.18f, 0.5f}), Place({0.0f, 0.02f, 0.1f}, glm::vec3(1.0f)), kMetalDark});
            parts.push_back({platform::SharedMeshes::Cylinder(0.17f, 0.22f, 16),
                             Place({0.0f, 0.0f, 0.12f}, glm::vec3(1.0f), 90.0f), accent});
            parts.push_back(Barrel(0.09f, 0.35f, 0.6f, 0.05f, kMetalMid));
            muzzle = {0.0f, 0.05f, 0.62f};
            break;
        case Shape::Rocket:
            parts.push_back({platform::SharedMeshes::Cylinder(0.14f, 1.3f, 20),
                             Place({0.0f, 0.12f, 0.25f}, glm::vec3(1.0f), 90.0f), kMetalDark});
            for (float z : {-0.35f, 0.85f})
                parts.push_back({platform::SharedMeshes::Cylinder(0.17f, 0.12f, 20),
                                 Place({0.0f, 0.12f, z}, glm::vec3(1.0f), 90.0f), accent});
            parts.push_back({box({0.1f, 0.14f, 0.2f}), Place({0.0f, 0.3f, 0.2f}, glm::vec3(1.0f)), accent});
            muzzle = {0.0f, 0.12f, 0.95f};
            break;
    }
    return platform::Mesh::Merge(parts);
}

// Merged meshes are built once per weapon and shared by every instance.
struct ModelCache {
    std::shared_ptr<platform::Mesh> mesh;
    glm::vec3 muzzle{0.0f};
};
const ModelCache& Model(int tier) {
    static std::array<ModelCache, 14> cache;
    ModelCache& entry = cache[static_cast<size_t>(tier)];
    if (!entry.mesh) entry.mesh = BuildModelMesh(kWeapons[static_cast<size_t>(tier)], tier, entry.muzzle);
    return entry;
}

float ModelScale(int tier) {
    return 0.85f + 0.05f * static_cast<float>(tier);
}

void BuildGunModel(platform::GameObject& root, int tier) {
    platform::Scene& scene = root.scene();
    const ModelCache& model = Model(tier);
    const float s = ModelScale(tier);
    platform::GameObject& visible = scene.CreateGameObject("Model", &root.transform());
    visible.AddComponent<platform::MeshRenderer>(model.mesh);
    visible.transform().SetLocalScale(glm::vec3(s));
    platform::GameObject& spawn = scene.CreateGameObject("ProjectileSpawn", &root.transform());
    spawn.transform().SetLocalPosition(model.muzzle * s);
}

platform::ParticleSystem& AddEffect(platform::GameObject& go, const glm::vec4& color) {
    auto& ps = go.AddComponent<platform::ParticleSystem>();
    ps.startColor = color;
    ps.additive = true;
    return ps;
}

// The bullet's own glow (the first particle system, which stays with it), then its trail.
void BuildBullet(platform::GameObject& root, const WeaponLook& look) {
    platform::Scene& scene = root.scene();
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(1.0f);
    root.AddComponent<Bullet>();

    const glm::vec4 accent = Opaque(look.accent);
    platform::GameObject& slug = scene.CreateGameObject("Slug", &root.transform());
    if (look.shape == Shape::Rocket) {
        // Every bullet of the weapon shares one model.
        slug.AddComponent<platform::MeshRenderer>(
            platform::SharedMeshes::Named(std::string("Slug_") + look.name, [&] {
                return platform::Mesh::Merge({
                    {platform::SharedMeshes::Cylinder(0.5f, 2.0f, 12), Place({0, 0, 0}, {1, 1, 1}, 90.0f),
                     kMetalMid},
                    {platform::SharedMeshes::Cone(0.5f, 0.8f, 12), Place({0, 0, 1.4f}, {1, 1, 1}, 90.0f),
                     accent},
                });
            }));
        slug.transform().SetLocalScale(glm::vec3(look.bulletSize * 0.5f));
    } else {
        auto& r = slug.AddComponent<platform::MeshRenderer>(
            platform::Mesh::Builtin(platform::PrimitiveType::Sphere));
        r.material().shader = "Unlit";
        r.material().color = glm::mix(accent, Palette::HitFlash, 0.35f);
        const float l = look.shape == Shape::Sniper ? 3.0f : 1.8f;
        slug.transform().SetLocalScale({look.bulletSize, look.bulletSize, look.bulletSize * l});
    }

    platform::GameObject& glow = scene.CreateGameObject("Glow", &root.transform());
    auto& glowPs = AddEffect(glow, accent);
    glowPs.looping = true;
    glowPs.simulationSpace = platform::ParticleSpace::Local;
    glowPs.startSpeed = {0.0f, 0.0f};
    glowPs.startLifetime = {0.12f, 0.12f};
    glowPs.startSize = {look.bulletSize * 2.2f, look.bulletSize * 2.6f};
    glowPs.rateOverTime = 30.0f;
    glowPs.maxParticles = 8;

    platform::GameObject& trail =
        scene.CreateGameObject(look.shape == Shape::Rocket ? "SmokeTrail" : "Trail", &root.transform());
    auto& trailPs = AddEffect(trail, look.shape == Shape::Rocket ? Palette::TextLight : accent);
    trailPs.looping = true;
    trailPs.additive = look.shape != Shape::Rocket;
    trailPs.startSpeed = {0.0f, 0.3f};
    trailPs.coneAngle = 180.0f;
    trailPs.startLifetime = {0.25f, 0.35f};
    trailPs.startSize = {look.bulletSize * 0.9f, look.bulletSize * 1.3f};
    trailPs.sizeOverLifeEnd = 0.1f;
    trailPs.rateOverTime = look.shape == Shape::Rocket ? 90.0f : 60.0f;
    trailPs.maxParticles = 64;
}

void BuildMuzzleFlash(platform::GameObject& root, float size) {
    auto& ps = AddEffect(root, kMuzzleFlash);
    ps.startColorB = Palette::HitFlash;
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 8}};
    ps.startSpeed = {1.5f, 3.5f};
    ps.coneAngle = 20.0f;
    ps.axis = {0.0f, 0.0f, 1.0f};
    ps.startLifetime = {0.06f, 0.12f};
    ps.startSize = {0.15f * size, 0.3f * size};
    ps.sizeOverLifeEnd = 0.2f;
    ps.destroyWhenDone = true;
}

// Impacts burst out along the object's up axis, which the bullet turns along the hit normal.
void BuildImpact(platform::GameObject& root, const glm::vec4& color, int count, float speed, float size) {
    auto& ps = AddEffect(root, color);
    ps.startColorB = Palette::HitFlash;
    ps.duration = 0.2f;
    ps.bursts = {{0.0f, count}};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.coneAngle = 70.0f;
    ps.startLifetime = {0.2f, 0.45f};
    ps.startSize = {size * 0.5f, size};
    ps.gravityModifier = 0.6f;
    ps.sizeOverLifeEnd = 0.0f;
    ps.destroyWhenDone = true;
}

void BuildRocketExhaust(platform::GameObject& root) {
    auto& ps = AddEffect(root, kMuzzleFlash);
    ps.startColorB = Palette::StairGate;
    ps.looping = true;
    ps.axis = {0.0f, 0.0f, -1.0f};
    ps.coneAngle = 12.0f;
    ps.startSpeed = {2.0f, 3.0f};
    ps.startLifetime = {0.08f, 0.15f};
    ps.startSize = {0.2f, 0.3f};
    ps.rateOverTime = 80.0f;
    ps.simulationSpace = platform::ParticleSpace::Local;
}

void BuildUpgradeEffect(platform::GameObject& root) {
    auto& ps = AddEffect(root, Palette::Money);
    ps.startColorB = Palette::HitFlash;
    ps.playOnAwake = false;
    ps.duration = 0.4f;
    ps.bursts = {{0.0f, 24}};
    ps.coneAngle = 180.0f;
    ps.startSpeed = {1.5f, 3.0f};
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSize = {0.08f, 0.18f};
    ps.sizeOverLifeEnd = 0.0f;
}

void BuildGunController(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    auto& gc = root.AddComponent<GunController>();
    platform::GameObject& spawnParent = scene.CreateGameObject("GunSpawnParent", &root.transform());
    gc.spawnParent = spawnParent.transform();
    platform::GameObject& upgrade = scene.CreateGameObject("UpgradeFX", &root.transform());
    BuildUpgradeEffect(upgrade);
    gc.upgradePS = upgrade.GetComponent<platform::ParticleSystem>();
    AuthorGunController(gc);
}

}  // namespace

std::vector<std::shared_ptr<const GunData>> ReadWeaponRecords(const platform::Resources& resources,
                                                              std::vector<std::string>& faults) {
    std::vector<std::shared_ptr<const GunData>> records;
    for (const std::string& name : WeaponRecordNames()) {
        std::string error;
        if (std::optional<GunData> data = GunData::Load(resources, name, error)) {
            records.push_back(std::make_shared<const GunData>(std::move(*data)));
        } else {
            platform::Log::Error("weapon record not used: {}", error);
            faults.push_back(error);
            records.push_back(nullptr);
        }
    }
    return records;
}

void AuthorGunController(GunController& gc) {
    // Every controller of the run shares the records read at start.
    if (const GameRecords* records = SceneRecords::Of(gc.scene()))
        gc.gunDatas = records->weapons;
    else
        platform::Log::Warning("gun controller {} has no weapon records: its scene was built without them",
                               gc.gameObject().name());
    gc.onBulletHit->AddPersistentListener(gc, [&gc](const platform::RaycastHit& hit) { gc.BulletHit(hit); });
}

const std::vector<std::string>& WeaponRecordNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const WeaponLook& look : kWeapons)
            out.emplace_back(look.name);
        return out;
    }();
    return names;
}

void RegisterWeaponTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Corvane::Core::Templates::GunController, BuildGunController);
    for (int tier = 0; tier < static_cast<int>(kWeapons.size()); ++tier) {
        const WeaponLook& look = kWeapons[static_cast<size_t>(tier)];
        templates.Register(fmt::format("GunModel_{}", look.name),
                           [tier](platform::GameObject& root) { BuildGunModel(root, tier); });
        templates.Register(fmt::format("Bullet_{}", look.name),
                           [look](platform::GameObject& root) { BuildBullet(root, look); });
    }
    templates.Register("MuzzleFlash", [](platform::GameObject& root) { BuildMuzzleFlash(root, 1.0f); });
    templates.Register("MuzzleFlashBig", [](platform::GameObject& root) { BuildMuzzleFlash(root, 2.0f); });
    templates.Register("ImpactSpark",
                       [](platform::GameObject& root) { BuildImpact(root, kMuzzleFlash, 10, 4.0f, 0.14f); });
    templates.Register("ImpactPellets", [](platform::GameObject& root) {
        BuildImpact(root, Palette::StairGate, 16, 5.0f, 0.12f);
    });
    templates.Register("Explosion", [](platform::GameObject& root) {
        BuildImpact(root, Palette::StairGate, 36, 7.0f, 0.4f);
    });
    templates.Register("RocketExhaust", BuildRocketExhaust);
}

}  // namespace content
