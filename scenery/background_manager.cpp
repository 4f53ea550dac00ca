/*
 * The camera's height becomes a strength from 0 to 1, and both authored sky colours are multiplied
 * by it every frame; with no camera found at start, or no sky material, the sky is left as it is.
 */
#include "scenery/background_manager.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"

namespace Quenmark::CORE {

void BackgroundManager::Start() {
    if (platform::Camera* camera = platform::Camera::main(scene())) mainCam = camera->transform();
}

// A height of 250 reaches the curve as 2.5, and a curve result of 1.2 comes back as 1.
float BackgroundManager::BlendAt(float cameraY) const {
    const float h = cameraY / 100.0f;
    const float s = skySpaceBlend ? skySpaceBlend(h) : 1.0f;
    // A curve that over- or undershoots must never brighten past the authored colours or go negative.
    return std::clamp(s, 0.0f, 1.0f);
}

void BackgroundManager::Update() {
    if (!mainCam || !skybox) return;
    const float s = BlendAt(mainCam->position().y);
    skybox->SetColor("_TopColor", topColor * s);
    skybox->SetColor("_BottomColor", bottomColor * s);
}

void BackgroundManager::SetEnviroment(int levelLength) {
    (void)levelLength;
}

}  // namespace Quenmark::CORE
