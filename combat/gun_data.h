#pragma once
// What distinguishes one weapon from another in play: its model, rate, bullet, effects, bullet
// speed and hit test. One record per weapon, read from "Data/<Name>" in the packaged resources.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json_codec.h"

namespace platform {
class Resources;
}

namespace Corvane::Tools::SP_Guns {

// A set of physics layers, written in JSON as the list of layer numbers ([9, 10, 17]).
struct LayerMask {
    uint32_t value = 0;

    static LayerMask Of(std::initializer_list<int> layers);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

struct GunData {
    // Template of the model: child 0 is the visible model, child 1 the projectile spawn point.
    std::string GunPrefab;
    // Base shots per second; the player's fire-rate stat multiplies it.
    float fireRate = 1.0f;
    // Template of the bullet: a Bullet behaviour and a rigid body.
    std::string bulletPrefab;
    // Effect templates; empty means none.
    std::string impactParticle;
    std::string projectileParticle;
    std::string muzzleParticle;
    // Radius of the hit test of a bullet without a sphere collider of its own.
    float scanRadius = 0.1f;
    // Distance from the hit point, along the normal, at which a bullet comes to rest.
    float collideOffset = 0.0f;
    // Units per second.
    float speed = 20.0f;
    LayerMask whatToHit;
    // Flies as a grenade: gravity, an upward impulse, a random spin.
    bool isGreande = false;
    // Keeps its spawn orientation instead of turning along its velocity.
    bool isRocketLauncher = false;

    static constexpr auto Fields() {
        using platform::Field;
        return std::make_tuple(
            Field("GunPrefab", &GunData::GunPrefab), Field("fireRate", &GunData::fireRate),
            Field("bulletPrefab", &GunData::bulletPrefab), Field("impactParticle", &GunData::impactParticle),
            Field("projectileParticle", &GunData::projectileParticle),
            Field("muzzleParticle", &GunData::muzzleParticle), Field("scanRadius", &GunData::scanRadius),
            Field("collideOffset", &GunData::collideOffset), Field("speed", &GunData::speed),
            Field("whatToHit", &GunData::whatToHit), Field("isGreande", &GunData::isGreande),
            Field("isRocketLauncher", &GunData::isRocketLauncher));
    }

    // Parses a record from JSON text and checks its values (positive fire rate and speed, a
    // model and a bullet named). The error names `source` and what is wrong.
    static std::optional<GunData> FromText(std::string_view json, std::string_view source,
                                           std::string& error);
    // Reads "Data/<name>" from the resources; nothing (with the error set) on any fault.
    static std::optional<GunData> Load(const platform::Resources& resources, std::string_view name,
                                       std::string& error);
};

}  // namespace Corvane::Tools::SP_Guns

namespace platform {
template <>
struct JsonCodec<Corvane::Tools::SP_Guns::LayerMask> {
    static void Write(const Corvane::Tools::SP_Guns::LayerMask& mask, JsonSlot out);
    static JsonResult Read(JsonView json, Corvane::Tools::SP_Guns::LayerMask& mask, const JsonPath& path);
};
}  // namespace platform
