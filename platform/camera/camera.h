#pragma once
// A camera: what part of the world is drawn, and conversions between the world and its screen.
//
// Screen points are pixels with the origin at the bottom-left (the same space as input and the
// UI); a screen point's z is the distance in front of the camera along its forward. Viewport
// points are the same in 0..1. The camera looks along its transform's forward (+z), +x to the
// right of the screen, +y up.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ray.h"
#include "platform/render/render_view.h"

namespace platform {

class Scene;

enum class CameraClearFlags : uint8_t {
    Skybox,      // the scene's sky (RenderSettings::skybox), else the background colour
    SolidColor,  // the background colour
    Depth,       // keep the colour of cameras drawn before; clear depth only
    Nothing,
};

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.43f, 0.78f, 1.0f, 1.0f};
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    // Layers drawn: bit n set draws layer n.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The part of the screen drawn to, normalised (x, y, width, height).
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The enabled camera on an active object tagged "MainCamera" (the first made), else the first
    // enabled camera; null when the scene has none.
    static Camera* main(Scene& scene);

    // Pixels of the part of the screen this camera draws to.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The screen's size (set by the renderer; headless: the scene's RenderSettings::screenSize).
    glm::ivec2 screenSize() const;
    void SetTargetSize(int width, int height) { targetSize_ = {width, height}; }

    // World to the GL eye space (right-handed, looking down -z).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // Where the render queue sees the world from through this camera.
    RenderView renderView() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // `screen` z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (pixels), direction unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::ivec2 targetSize_{0, 0};
};

}  // namespace platform
