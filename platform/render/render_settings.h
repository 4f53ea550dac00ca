#pragma once
// Scene-wide look: ambient and rim light, the sky, fog, blob shadows, and the size of the screen
// the cameras render to.
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/scene.h"
#include "platform/render/material.h"

namespace platform {

class RenderSettings : public SceneModule {
  public:
    // The scene's settings, made with the defaults on first use.
    static RenderSettings& Of(Scene& scene) {
        if (auto* r = scene.GetModule<RenderSettings>()) return *r;
        return scene.AddModule<RenderSettings>();
    }

    glm::vec4 ambientColor{0.62f, 0.66f, 0.74f, 1.0f};
    // Fresnel-like light on silhouettes, which keeps shapes readable against the sky.
    glm::vec4 rimColor{1.0f, 1.0f, 1.0f, 1.0f};
    float rimStrength = 0.25f;
    float rimPower = 3.0f;

    // The sky drawn behind everything by cameras that clear to the skybox: a material with the
    // "Sky" shader and its "_TopColor" and "_BottomColor" colours. Shared so behaviours can hold
    // and change it; null draws the camera's background colour instead.
    std::shared_ptr<Material> skybox = DefaultSky();

    bool fog = false;
    glm::vec4 fogColor{1.0f, 0.85f, 0.91f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 140.0f;

    // Darkness of blob shadows right under their caster (0 none, 1 black).
    float shadowStrength = 0.32f;

    // Small opaque batches, and neighbouring transparent draws of one look, merged on the CPU
    // into one draw per look: the same picture in fewer calls. Off: one instanced call for each
    // mesh and look.
    bool mergeSmallDraws = true;

    // Pixels of the screen the cameras render to. The renderer (and the window) keep it current;
    // headless runs use the portrait default.
    glm::ivec2 screenSize{540, 960};

    static std::shared_ptr<Material> DefaultSky() {
        auto sky = std::make_shared<Material>("Sky");
        sky->SetColor("_TopColor", glm::vec4(0x6E / 255.0f, 0xC6 / 255.0f, 1.0f, 1.0f));
        sky->SetColor("_BottomColor", glm::vec4(1.0f, 0xD9 / 255.0f, 0xE8 / 255.0f, 1.0f));
        return sky;
    }
};

}  // namespace platform
