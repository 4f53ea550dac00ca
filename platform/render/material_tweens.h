#pragma once
// Tweens of a material's colours, in the same namespace as the other tweens:
//
//   Tweens::Color(renderer, renderer.material(), {1, 1, 1, 1}, 0.1f).SetLoops(2, LoopType::Yoyo);
//
// The material must live as long as the owner (typically the renderer holding it). These tweens
// end with their owner and with TweenManager::KillByKey(&material).
#include <glm/glm.hpp>
#include <string>

#include "platform/motion/tweens.h"

namespace platform {

class Material;

namespace Tweens {

Tween Color(Owner owner, Material& material, const glm::vec4& end, float duration);
// A named colour property (`_TopColor`, ...).
Tween Color(Owner owner, Material& material, const std::string& property, const glm::vec4& end,
            float duration);
Tween Fade(Owner owner, Material& material, float alpha, float duration);

}  // namespace Tweens
}  // namespace platform
