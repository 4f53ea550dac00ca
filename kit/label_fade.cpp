#include "kit/label_fade.h"

#include <algorithm>
#include <cmath>

#include "core/runner.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"

namespace Corvane::Tools {
namespace {

// 0 at `from`, 1 at `to`, smooth in between (either order).
float Ramp(float from, float to, float x) {
    if (from == to) return x >= to ? 1.0f : 0.0f;
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float LabelFade::AlphaFor(float ahead, float aside) const {
    // Far ahead or well to the side, the label reads in full.
    const float along = Ramp(fadeTo, fadeFrom, ahead);
    const float side = Ramp(sideTo, sideFrom, std::abs(aside));
    const float seen = std::max(along, side);
    return nearAlpha + (1.0f - nearAlpha) * seen;
}

void LabelFade::Start() {
    for (platform::TextMesh* text : gameObject().GetComponentsInChildren<platform::TextMesh>(true))
        labels_.push_back({text, text->color.a, text->outlineColor.a});
}

void LabelFade::LateUpdate() {
    Runner* runner = Runner::Current();
    if (!runner) return;
    const glm::vec3 at = runner->RunnerTransform().position();
    for (Label& label : labels_) {
        platform::TextMesh* text = label.text.get();
        if (!text) continue;
        const glm::vec3 p = text->transform().position();
        const float a = AlphaFor(p.z - at.z, p.x - at.x);
        text->color.a = label.alpha * a;
        // The outline is drawn eight times around the text: faded as much, it would still show as
        // a dark smudge.
        text->outlineColor.a = label.outlineAlpha * a * a;
    }
}

}  // namespace Corvane::Tools
