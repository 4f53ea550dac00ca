/*
 * Fills a scene with its fixed surroundings: sky, fog, main camera, start view, sun and the land
 * below. Both camera objects get one pose, and the sky's lower colour is reused for fog and camera
 * background so that distance fades into the horizon. Block is the shared helper that makes a
 * coloured cube under a parent; BuildTrack uses it for the land.
 */
#include "content/scenery_builder.h"

#include "content/palette.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/texture.h"

namespace content {

platform::GameObject& Block(platform::Transform& parent, const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, const glm::vec4& color) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(size);
    auto& r = go.AddComponent<platform::MeshRenderer>();
    r.mesh = platform::SharedMeshes::Cube();
    r.material().color = color;
    return go;
}

platform::Transform& BuildCameraAndLight(platform::Scene& scene) {
    platform::RenderSettings& settings = platform::RenderSettings::Of(scene);
    // The skybox is used without a null check, so the scene's settings must already hold one.
    settings.skybox->SetColor("_TopColor", Palette::SkyTop);
    settings.skybox->SetColor("_BottomColor", Palette::SkyBottom);
    settings.fog = true;
    settings.fogColor = Palette::SkyBottom;
    settings.fogStart = 60.0f;
    settings.fogEnd = 170.0f;

    platform::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = Palette::SkyBottom;
    cameraObject.AddComponent<platform::CameraBrain>();
    // Same pose as StartCamera below; change both together, or the picture can jump when the brain
    // takes over.
    cameraObject.transform().SetPosition({0.0f, 7.5f, -8.5f});
    cameraObject.transform().LookAt(glm::vec3(0.0f, 0.0f, 9.0f));

    // The start view: the player's follow camera replaces it once the runner exists.
    platform::GameObject& startView = scene.CreateGameObject("StartCamera");
    auto& vcam = startView.AddComponent<platform::VirtualCamera>();
    vcam.priority = 5;
    startView.transform().SetPosition({0.0f, 7.5f, -8.5f});
    startView.transform().LookAt(glm::vec3(0.0f, 0.0f, 9.0f));

    platform::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.AddComponent<platform::Light>();
    sun.transform().SetRotation(platform::EulerToQuat({50.0f, -30.0f, 0.0f}));
    return startView.transform();
}

platform::MeshRenderer& BuildTrack(platform::Scene& scene, float length) {
    // The runner's own ground carries the track surface and rails; this is the land far below,
    // which reads as depth under the raised track.
    platform::GameObject& land = scene.CreateGameObject("Land");
    // Runs from z = -50 to length + 30, so a length of 400 covers -50 to 430. The slab is 1 thick
    // around y = -6, which puts its surface at -5.5.
    platform::GameObject& field = Block(land.transform(), "Field", {0.0f, -6.0f, length * 0.5f - 10.0f},
                                        {120.0f, 1.0f, length + 80.0f}, Palette::Land);
    // Block has just added the renderer, so this lookup finds one.
    return *field.GetComponent<platform::MeshRenderer>();
}

}  // namespace content
