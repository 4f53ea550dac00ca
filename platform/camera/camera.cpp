/*
 * Chooses a scene's camera and converts points between world, viewport and screen. Cameras join
 * the scene's RenderRegistry while enabled, and main() searches that list. World points pass
 * through the view matrix, the projection and then rect to become pixels; the reverse path undoes
 * rect first and rebuilds the eye-space point from the lens fields. Matrices are computed on each
 * call, so a changed field or transform shows in the next result.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"

namespace platform {

Camera* Camera::main(Scene& scene) {
    RenderRegistry* registry = scene.GetModule<RenderRegistry>();
    if (!registry) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* c : registry->cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Remembered but not returned yet, since a tagged camera may come later in the list.
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(scene()).cameras, this);
}

void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(scene()).cameras, this);
}

glm::ivec2 Camera::screenSize() const {
    // Both sides must be positive, so a target with one zero side falls through to the settings.
    if (targetSize_.x > 0 && targetSize_.y > 0) return targetSize_;
    if (auto* settings = scene().GetModule<RenderSettings>()) return settings->screenSize;
    return {540, 960};
}

int Camera::pixelWidth() const {
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps aspect() from dividing by
    // zero.
    return std::max(1, static_cast<int>(screenSize().x * rect.z + 0.5f));
}

int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(screenSize().y * rect.w + 0.5f));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's pose without scale, then z mirrored: the world is left-handed
    // (+z forward) and GL's eye space looks down -z.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A point 5 units ahead has z = 5 after the inverse and z = -5 after the mirror.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

RenderView Camera::renderView() const {
    RenderView v;
    v.projection = projectionMatrix();
    v.SetView(worldToCameraMatrix());
    v.forward = transform().forward();
    v.right = transform().right();
    v.up = transform().up();
    v.cullingMask = cullingMask;
    return v;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    // Negative for a point behind the camera; in perspective its x and y also come out mirrored,
    // so check z before using them.
    const float distance = -eye.z;
    // In perspective w is the distance, which is zero in the camera's own plane; the view's centre
    // stands in for the division.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, distance};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::ivec2 screen = screenSize();
    // With rect (0.5, 0, 0.5, 1) on a screen 540 wide, viewport x 0.5 becomes (0.5 + 0.25) * 540 =
    // 405.
    return {(rect.x + v.x * rect.z) * screen.x, (rect.y + v.y * rect.w) * screen.y, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec3 eye;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        eye = {ndc.x * w, ndc.y * h, -viewport.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view's half-height grows with distance: at 60 degrees and distance 10 it is about
        // 5.77, so viewport y = 1 gives eye y 5.77.
        eye = {ndc.x * tanHalf * aspect() * viewport.z, ndc.y * tanHalf * viewport.z, -viewport.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(eye, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec2 size = screenSize();
    // Inverts the rect mapping of WorldToScreenPoint, so rect's width and height must not be zero.
    const glm::vec3 viewport((screen.x / size.x - rect.x) / rect.z, (screen.y / size.y - rect.y) / rect.w,
                             screen.z);
    return ViewportToWorldPoint(viewport);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    // A second point one unit deeper gives the direction: it fans out in perspective and stays
    // parallel to forward in orthographic.
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::ivec2 size = screenSize();
    return ViewportPointToRay({(screen.x / size.x - rect.x) / rect.z, (screen.y / size.y - rect.y) / rect.w});
}

}  // namespace platform
