#include "platform/fx/renderer_flash.h"

#include <glm/common.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

void RendererFlash::Flash(const glm::vec4& color, float seconds) {
    if (seconds <= 0.0f) return;
    // The renderers and their own colours are taken when no flash is showing, so that a flash over
    // a flash fades back to the object's colours and not to the first flash's.
    if (!IsFlashing()) {
        tinted_.clear();
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
            tinted_.push_back({r, r->material().color});
    }
    color_ = color;
    seconds_ = seconds;
    left_ = seconds;
    Apply(1.0f);
}

void RendererFlash::Update() {
    if (!IsFlashing()) return;
    left_ -= scene().time().deltaTime;
    if (left_ <= 0.0f) {
        Restore();
        return;
    }
    Apply(left_ / seconds_);
}

void RendererFlash::OnDisable() {
    if (IsFlashing()) Restore();
}

void RendererFlash::Apply(float strength) {
    for (const Tinted& t : tinted_)
        if (MeshRenderer* r = t.renderer.get()) {
            // The colour's alpha stays the renderer's own: a translucent part stays translucent.
            const glm::vec4 mixed = glm::mix(t.own, color_, strength);
            r->material().color = glm::vec4(glm::vec3(mixed), t.own.a);
        }
}

void RendererFlash::Restore() {
    left_ = 0.0f;
    for (const Tinted& t : tinted_)
        if (MeshRenderer* r = t.renderer.get()) r->material().color = t.own;
    tinted_.clear();
}

}  // namespace platform
