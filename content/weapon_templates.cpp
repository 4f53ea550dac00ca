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
#include "platform/fx/appear_punch.h"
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
// Shared by the muzzle flashes, the rocket exhaust and the spark impact, so a change here
// recolours all of them.
constexpr glm::vec4 kMuzzleFlash = Palette::Hex(0xFFC93C);

// Picks the branch of BuildModelMesh. Rocket and Sniper also change the bullet: Rocket gets its
// own slug mesh and a smoke trail, Sniper a longer slug.
enum class Shape { Pistol, Rifle, Shotgun, Smg, Sniper, Launcher, Rocket };

struct WeaponLook {
    const char* name;  // class name: record "Data/<name>", templates "GunModel_<name>", "Bullet_<name>"
    Shape shape;
    glm::vec4 accent;
    // Base measure of the whole bullet: slug, glow and trail sizes are multiples of it. At 0.24
    // the glow particles measure 0.528 to 0.624.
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

// Forces alpha to 1, so an accent gives a solid part whatever alpha its palette entry carries.
glm::vec4 Opaque(glm::vec4 c) {
    c.a = 1.0f;
    return c;
}

// The matrices apply right to left: a part is scaled, then pitched about x, then moved, so
// `position` is where its centre ends up. A positive pitch turns +y towards +z, and 90 degrees
// therefore lays an upright cylinder along the barrel axis.
glm::mat4 Place(const glm::vec3& position, const glm::vec3& size, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (pitchDegrees != 0.0f) m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, size);
}

// A barrel along +z: a cylinder laid down, `length` long, ending at z = `tip`.
platform::MeshPart Barrel(float radius, float length, float tip, float y, const glm::vec4& color) {
    // The centre sits half a length behind the tip. With length 0.2 and tip 0.42 it is at z =
    // 0.32, and the barrel spans 0.22 to 0.42.
    return {platform::SharedMeshes::Cylinder(radius, length, 16),
            Place({0.0f, y, tip - length * 0.5f}, glm::vec3(1.0f), 90.0f), color};
}

// Where a weapon's bullets start, in its model's space before the model's scale: the muzzle of
// the plain form of each shape. The models below keep their muzzles there.
glm::vec3 SpawnPoint(Shape shape) {
    switch (shape) {
        case Shape::Pistol:
            return {0.0f, 0.04f, 0.44f};
        case Shape::Rifle:
        case Shape::Smg: {
            const bool smg = shape == Shape::Smg;
            const float length = smg ? 0.55f : 0.8f;
            const float tip = length - 0.15f + (smg ? 0.12f : 0.25f);
            return {0.0f, 0.04f, tip + 0.02f};
        }
        case Shape::Shotgun:
            return {0.0f, 0.07f, 0.87f};
        case Shape::Sniper:
            return {0.0f, 0.04f, 1.27f};
        case Shape::Launcher:
            return {0.0f, 0.05f, 0.62f};
        case Shape::Rocket:
            return {0.0f, 0.12f, 0.95f};
    }
    return glm::vec3(0.0f);
}

constexpr glm::vec4 kWood = Palette::Hex(0x9C5B2E);

// The model in its own space, muzzle towards +z at SpawnPoint(shape). Each tier adds what tells
// it apart from behind and above, where the runner's camera sees it: wings, carry handles, a drum,
// twin barrels, a scope, a wooden stock, a long silencer.
std::shared_ptr<platform::Mesh> BuildModelMesh(const WeaponLook& look, int tier) {
    const glm::vec4 accent = Opaque(look.accent);
    const glm::vec3 muzzle = SpawnPoint(look.shape);
    const auto box = [](const glm::vec3& size, float radius = 0.04f) {
        return platform::SharedMeshes::RoundedCube(size, radius, 2);
    };
    std::vector<platform::MeshPart> parts;
    const auto add = [&](const glm::vec3& size, const glm::vec3& at, const glm::vec4& color,
                         float pitch = 0.0f, float radius = 0.04f) {
        parts.push_back({box(size, std::min(radius, std::min(size.x, std::min(size.y, size.z)) * 0.45f)),
                         Place(at, glm::vec3(1.0f), pitch), color});
    };
    const auto ring = [&](float radius, float length, const glm::vec3& at, const glm::vec4& color) {
        parts.push_back(
            {platform::SharedMeshes::Cylinder(radius, length, 16), Place(at, glm::vec3(1.0f), 90.0f), color});
    };
    // Every gun has a grip and a trigger guard below its body (the Uzi's magazine is its grip).
    if (tier != 9) add({0.12f, 0.3f, 0.14f}, {0.0f, -0.17f, -0.08f}, kMetalMid, -15.0f);
    add({0.05f, 0.06f, 0.14f}, {0.0f, -0.07f, 0.06f}, kMetalDark, 0.0f, 0.02f);
    switch (tier) {
        case 0:  // Revolver: a short barrel in front of a fat cylinder.
            add({0.14f, 0.15f, 0.3f}, {0.0f, 0.02f, 0.02f}, kMetalDark);
            ring(0.11f, 0.16f, {0.0f, 0.01f, 0.04f}, accent);
            parts.push_back(Barrel(0.045f, 0.26f, muzzle.z, muzzle.y, kMetalMid));
            add({0.03f, 0.05f, 0.04f}, {0.0f, 0.1f, muzzle.z - 0.03f}, accent, 0.0f, 0.01f);
            break;
        case 1:  // Deagle: a tall square slide with a bright top and a muzzle brake.
            add({0.2f, 0.22f, 0.48f}, {0.0f, 0.03f, 0.16f}, kMetalDark);
            add({0.21f, 0.05f, 0.46f}, {0.0f, 0.15f, 0.16f}, accent, 0.0f, 0.015f);
            add({0.22f, 0.12f, 0.06f}, {0.0f, muzzle.y, muzzle.z - 0.03f}, kMetalMid, 0.0f, 0.02f);
            break;
        case 2:  // Wing pistol: swept fins either side of the slide.
            add({0.16f, 0.16f, 0.42f}, {0.0f, 0.02f, 0.08f}, kMetalDark);
            add({0.17f, 0.04f, 0.3f}, {0.0f, 0.11f, 0.08f}, accent, 0.0f, 0.015f);
            parts.push_back(Barrel(0.045f, 0.2f, muzzle.z, muzzle.y, kMetalMid));
            for (float side : {-1.0f, 1.0f}) {
                platform::MeshPart fin{box({0.26f, 0.035f, 0.26f}, 0.012f), glm::mat4(1.0f), accent};
                fin.transform = glm::rotate(glm::translate(glm::mat4(1.0f), {side * 0.2f, 0.07f, -0.02f}),
                                            glm::radians(side * 25.0f), glm::vec3(0, 1, 0));
                parts.push_back(fin);
            }
            break;
        case 3:  // M4: a carry handle on top, a straight magazine, a stock.
        case 6:  // Famas: a bullpup, one long handle over the whole body, the magazine behind the grip.
        case 8:  // AK: wood furniture and a curved magazine.
        {
            const float length = 0.8f;
            add({0.16f, 0.18f, length}, {0.0f, 0.02f, length * 0.5f - 0.15f}, kMetalDark);
            const glm::vec4 furniture = tier == 8 ? kWood : kMetalMid;
            if (tier == 3) {
                add({0.06f, 0.1f, 0.3f}, {0.0f, 0.17f, 0.05f}, accent, 0.0f, 0.02f);
                add({0.1f, 0.26f, 0.12f}, {0.0f, -0.2f, 0.14f}, accent);
                add({0.12f, 0.16f, 0.28f}, {0.0f, -0.02f, -0.3f}, furniture);
            } else if (tier == 6) {
                add({0.07f, 0.12f, 0.62f}, {0.0f, 0.19f, 0.22f}, accent, 0.0f, 0.03f);
                add({0.1f, 0.24f, 0.12f}, {0.0f, -0.18f, -0.24f}, kMetalMid);
                add({0.18f, 0.12f, 0.12f}, {0.0f, -0.02f, -0.2f}, kMetalDark);
            } else {
                add({0.15f, 0.12f, 0.34f}, {0.0f, -0.03f, 0.45f}, kWood);
                add({0.1f, 0.16f, 0.11f}, {0.0f, -0.16f, 0.14f}, accent, 20.0f);
                add({0.1f, 0.16f, 0.11f}, {0.0f, -0.3f, 0.2f}, accent, 38.0f);
                add({0.12f, 0.17f, 0.32f}, {0.0f, -0.05f, -0.32f}, kWood, 8.0f);
                add({0.04f, 0.08f, 0.04f}, {0.0f, 0.1f, muzzle.z - 0.1f}, kMetalMid, 0.0f, 0.01f);
            }
            add({0.17f, 0.05f, length * 0.5f}, {0.0f, 0.12f, length * 0.35f - 0.1f}, accent, 0.0f, 0.015f);
            parts.push_back(Barrel(0.04f, 0.3f, muzzle.z, muzzle.y, kMetalMid));
            break;
        }
        case 4:  // Pump shotgun: one fat barrel over a bright pump grip.
            add({0.18f, 0.2f, 0.5f}, {0.0f, 0.02f, 0.1f}, kMetalDark);
            parts.push_back(Barrel(0.07f, 0.6f, muzzle.z, muzzle.y, kMetalMid));
            add({0.14f, 0.12f, 0.26f}, {0.0f, -0.06f, 0.58f}, accent);
            add({0.13f, 0.16f, 0.3f}, {0.0f, -0.03f, -0.28f}, kMetalMid);
            break;
        case 5:  // Double barrel: two barrels side by side and a wooden stock.
            add({0.24f, 0.18f, 0.42f}, {0.0f, 0.02f, 0.12f}, kMetalDark);
            add({0.24f, 0.06f, 0.2f}, {0.0f, -0.05f, 0.42f}, accent);
            add({0.15f, 0.18f, 0.36f}, {0.0f, -0.04f, -0.3f}, kWood);
            for (float side : {-1.0f, 1.0f}) {
                platform::MeshPart barrel = Barrel(0.055f, 0.5f, muzzle.z, muzzle.y, kMetalMid);
                barrel.transform =
                    glm::translate(glm::mat4(1.0f), {side * 0.06f, 0.0f, 0.0f}) * barrel.transform;
                parts.push_back(barrel);
            }
            break;
        case 7:  // Hand bomber: a big drum and a short wide tube.
            add({0.18f, 0.18f, 0.5f}, {0.0f, 0.02f, 0.1f}, kMetalDark);
            ring(0.17f, 0.24f, {0.0f, 0.0f, 0.14f}, accent);
            parts.push_back(Barrel(0.1f, 0.35f, muzzle.z, muzzle.y, kMetalMid));
            break;
        case 9:  // Uzi: a short box with the magazine down through the grip.
            add({0.17f, 0.2f, 0.5f}, {0.0f, 0.02f, 0.12f}, kMetalDark);
            add({0.18f, 0.05f, 0.32f}, {0.0f, 0.13f, 0.1f}, accent, 0.0f, 0.015f);
            add({0.1f, 0.42f, 0.12f}, {0.0f, -0.24f, -0.06f}, accent);
            parts.push_back(Barrel(0.04f, 0.16f, muzzle.z, muzzle.y, kMetalMid));
            break;
        case 10:  // UMP: a longer body, a straight magazine and a frame stock.
            add({0.16f, 0.2f, 0.6f}, {0.0f, 0.02f, 0.14f}, kMetalDark);
            add({0.17f, 0.05f, 0.4f}, {0.0f, 0.13f, 0.14f}, accent, 0.0f, 0.015f);
            add({0.1f, 0.3f, 0.12f}, {0.0f, -0.2f, 0.2f}, accent);
            for (float side : {-1.0f, 1.0f})
                add({0.03f, 0.03f, 0.34f}, {side * 0.05f, 0.0f, -0.32f}, kMetalMid, 0.0f, 0.01f);
            add({0.14f, 0.14f, 0.04f}, {0.0f, -0.02f, -0.5f}, kMetalMid, 0.0f, 0.02f);
            parts.push_back(Barrel(0.04f, 0.12f, muzzle.z, muzzle.y, kMetalMid));
            break;
        case 11:  // Mac-10: a small block and a long fat silencer.
            add({0.17f, 0.22f, 0.32f}, {0.0f, 0.02f, -0.02f}, kMetalDark);
            add({0.1f, 0.3f, 0.11f}, {0.0f, -0.22f, -0.06f}, kMetalMid);
            ring(0.08f, 0.44f, {0.0f, muzzle.y, muzzle.z - 0.22f}, accent);
            break;
        case 12:  // AWM: a long barrel under a big scope.
            add({0.16f, 0.18f, 0.9f}, {0.0f, 0.02f, 0.25f}, kMetalDark);
            add({0.13f, 0.2f, 0.34f}, {0.0f, -0.02f, -0.36f}, accent);
            parts.push_back(Barrel(0.035f, 0.55f, muzzle.z - 0.02f, muzzle.y, kMetalMid));
            ring(0.07f, 0.46f, {0.0f, 0.22f, 0.2f}, kMetalDark);
            for (float z : {-0.02f, 0.42f})
                ring(0.09f, 0.06f, {0.0f, 0.22f, z}, accent);
            break;
        default:  // Rocket launcher: a long tube with bright rings and a sight.
            ring(0.14f, 1.3f, {0.0f, muzzle.y, 0.25f}, kMetalDark);
            for (float z : {-0.35f, 0.85f})
                ring(0.17f, 0.12f, {0.0f, muzzle.y, z}, accent);
            add({0.1f, 0.14f, 0.2f}, {0.0f, 0.3f, 0.2f}, accent);
            break;
    }
    return platform::Mesh::Merge(parts);
}

// Merged meshes are built once per weapon and shared by every instance.
const std::shared_ptr<platform::Mesh>& Model(int tier) {
    static std::array<std::shared_ptr<platform::Mesh>, 14> cache;
    std::shared_ptr<platform::Mesh>& entry = cache[static_cast<size_t>(tier)];
    if (!entry) entry = BuildModelMesh(kWeapons[static_cast<size_t>(tier)], tier);
    return entry;
}

// Linear growth by tier: 0.85 for tier 0, 1.0 for tier 3 and 1.5 for tier 13.
float ModelScale(int tier) {
    return 0.85f + 0.05f * static_cast<float>(tier);
}

// How much thicker than long a gun in hand is drawn: seen from behind and above it would be a
// sliver at its true width, and its length (where the bullets leave) stays as it is. The drum
// and the tubes are fat already: thickened as much they would hide the runner's head.
glm::vec3 HeldBulk(Shape shape) {
    const float bulk = shape == Shape::Launcher || shape == Shape::Rocket ? 1.15f : 1.6f;
    return {bulk, bulk, 1.0f};
}

// Child 0 is what the weapon grows and shrinks when equipped; the mesh under it carries the
// tier's size and pops once the growth has run.
void BuildGunModel(platform::GameObject& root, int tier) {
    platform::Scene& scene = root.scene();
    const float s = ModelScale(tier);
    platform::GameObject& visible = scene.CreateGameObject("Model", &root.transform());
    platform::GameObject& mesh = scene.CreateGameObject("Mesh", &visible.transform());
    mesh.AddComponent<platform::MeshRenderer>(Model(tier));
    mesh.transform().SetLocalScale(HeldBulk(kWeapons[static_cast<size_t>(tier)].shape) * s);
    auto& pop = mesh.AddComponent<platform::AppearPunch>();
    pop.delay = 0.3f;
    pop.punch = glm::vec3(0.5f);
    pop.seconds = 0.4f;
    platform::GameObject& spawn = scene.CreateGameObject("ProjectileSpawn", &root.transform());
    spawn.transform().SetLocalPosition(SpawnPoint(kWeapons[static_cast<size_t>(tier)].shape) * s);
}

// Common start for all effects: one colour and additive blending. Callers override what differs,
// as the rocket's smoke does with blending.
platform::ParticleSystem& AddEffect(platform::GameObject& go, const glm::vec4& color) {
    auto& ps = go.AddComponent<platform::ParticleSystem>();
    ps.startColor = color;
    ps.additive = true;
    return ps;
}

// Each family's tracer colour, saturated so that it reads on the cream track and the pale sky.
glm::vec4 TracerTint(Shape shape) {
    switch (shape) {
        case Shape::Pistol:
            return Palette::Hex(0xFFB800);
        case Shape::Rifle:
            return Palette::Hex(0x1FD65F);
        case Shape::Shotgun:
            return Palette::Hex(0xFF6A00);
        case Shape::Smg:
            return Palette::Hex(0xB84DFF);
        case Shape::Sniper:
            return Palette::Hex(0x00C8F0);
        case Shape::Launcher:
        case Shape::Rocket:
            return Palette::Hex(0xFF3B30);
    }
    return Palette::HitFlash;
}

// The bullet's own glow (the first particle system, which stays with it), then its trail. Both
// draw from the scene's random numbers as they always have: only their looks are authored here.
void BuildBullet(platform::GameObject& root, const WeaponLook& look) {
    platform::Scene& scene = root.scene();
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(1.0f);
    root.AddComponent<Bullet>();

    const glm::vec4 accent = Opaque(look.accent);
    const glm::vec4 tint = TracerTint(look.shape);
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
        // A tracer: a stretched bright slug in the family's colour with a white-hot core.
        const float width = 0.12f + look.bulletSize;
        const float stretch = look.shape == Shape::Sniper ? 4.0f : 2.6f;
        auto& r = slug.AddComponent<platform::MeshRenderer>(
            platform::Mesh::Builtin(platform::PrimitiveType::Sphere));
        r.material().shader = "Unlit";
        r.material().color = tint;
        slug.transform().SetLocalScale({width, width, width * stretch});
        platform::GameObject& core = scene.CreateGameObject("Core", &slug.transform());
        auto& c = core.AddComponent<platform::MeshRenderer>(
            platform::Mesh::Builtin(platform::PrimitiveType::Sphere));
        c.material().shader = "Unlit";
        c.material().color = glm::mix(tint, Palette::HitFlash, 0.75f);
        core.transform().SetLocalScale({0.55f, 0.55f, 0.8f});
        core.transform().SetLocalPosition({0.0f, 0.0f, 0.12f});
    }

    platform::GameObject& glow = scene.CreateGameObject("Glow", &root.transform());
    auto& glowPs = AddEffect(glow, glm::vec4(glm::vec3(tint), 0.55f));
    glowPs.additive = false;
    glowPs.looping = true;
    glowPs.simulationSpace = platform::ParticleSpace::Local;
    glowPs.startSpeed = {0.0f, 0.0f};
    glowPs.startLifetime = {0.12f, 0.12f};
    glowPs.startSize = {look.bulletSize * 3.4f, look.bulletSize * 4.0f};
    glowPs.rateOverTime = 30.0f;
    glowPs.maxParticles = 8;

    platform::GameObject& trail =
        scene.CreateGameObject(look.shape == Shape::Rocket ? "SmokeTrail" : "Trail", &root.transform());
    auto& trailPs = AddEffect(trail, look.shape == Shape::Rocket ? Palette::TextLight : tint);
    trailPs.looping = true;
    trailPs.additive = false;
    trailPs.startSpeed = {0.0f, 0.3f};
    trailPs.coneAngle = 180.0f;
    trailPs.startLifetime = {0.25f, 0.35f};
    trailPs.startSize = {look.bulletSize * 1.4f, look.bulletSize * 2.0f};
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
    // Fires along +z, the direction in which the gun models point their muzzle.
    ps.axis = {0.0f, 0.0f, 1.0f};
    ps.startLifetime = {0.06f, 0.12f};
    ps.startSize = {0.15f * size, 0.3f * size};
    ps.sizeOverLifeEnd = 0.2f;
    // A one-shot effect: its single burst at time 0 is all it emits, and it cleans itself up when
    // that has faded.
    ps.destroyWhenDone = true;
}

// Impacts burst out along the object's up axis, which the bullet turns along the hit normal.
void BuildImpact(platform::GameObject& root, const glm::vec4& color, int count, float speed, float size) {
    // `speed` and `size` are upper limits; particles range from half of each value up to the full
    // value. A speed of 4 gives 2 to 4.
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

// Loops and has no destroyWhenDone, so whoever spawns it must end it. It blows along -z, opposite
// to the flight direction, and simulates in local space to stay attached to the rocket.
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

// Lives on the controller for repeated use: it does not play on awake and is not destroyed when
// done. The controller starts it through its upgradePS reference.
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

// Children are made before AuthorGunController runs, so the controller has its spawn parent and
// upgrade effect by the time records and hit handling are attached.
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

// Built once from kWeapons, which makes the table the only place where a weapon name is written.
// Records relies on this order for its indexes.
const std::vector<std::string>& WeaponRecordNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const WeaponLook& look : kWeapons)
            out.emplace_back(look.name);
        return out;
    }();
    return names;
}

// Registers builders only; a weapon's mesh is made when its gun builder first runs. Template names
// are put together from the table's names, so renaming a weapon also renames its templates and its
// record.
void RegisterWeaponTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Corvane::Core::Templates::GunController, BuildGunController);
    for (int tier = 0; tier < static_cast<int>(kWeapons.size()); ++tier) {
        const WeaponLook& look = kWeapons[static_cast<size_t>(tier)];
        // The tier is captured by value because the loop variable is gone by the time the builder
        // runs.
        templates.Register(fmt::format("GunModel_{}", look.name),
                           [tier](platform::GameObject& root) { BuildGunModel(root, tier); });
        // Although `look` is a reference, this capture copies the whole row into the builder.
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
    // The same burst as an impact, only larger: 36 particles at speeds of 3.5 to 7 and sizes of
    // 0.2 to 0.4.
    templates.Register("Explosion", [](platform::GameObject& root) {
        BuildImpact(root, Palette::StairGate, 36, 7.0f, 0.4f);
    });
    templates.Register("RocketExhaust", BuildRocketExhaust);
}

}  // namespace content
