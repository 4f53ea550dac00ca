/*
 * Adapts material colours to the generic tweens by wrapping the material in getter and setter
 * lambdas. Its address is both captured and used as the kill key, so the material must not move
 * while a tween runs.
 */
#include "platform/render/material_tweens.h"

#include "platform/render/material.h"

namespace platform::Tweens {

Tween Color(Owner owner, Material& material, const glm::vec4& end, float duration) {
    Material* m = &material;
    owner.killKey = m;
    return Color(
        owner, [m] { return m->color; }, [m](const glm::vec4& c) { m->color = c; }, end, duration);
}

Tween Color(Owner owner, Material& material, const std::string& property, const glm::vec4& end,
            float duration) {
    Material* m = &material;
    owner.killKey = m;
    // The name is captured by value because the lambdas outlive this call.
    return Color(
        owner, [m, property] { return m->GetColor(property); },
        [m, property](const glm::vec4& c) { m->SetColor(property, c); }, end, duration);
}

Tween Fade(Owner owner, Material& material, float alpha, float duration) {
    Material* m = &material;
    owner.killKey = m;
    return Fade(
        owner, [m] { return m->color; }, [m](const glm::vec4& c) { m->color = c; }, alpha, duration);
}

}  // namespace platform::Tweens
