/*
 * Converts between UI elements' screen positions and world points through the scene's main camera,
 * and tells whether the pointer is over the UI. Without a main camera the conversions return zero,
 * which callers cannot tell from a real result at the origin.
 */
#include "platform/ui/canvas_helpers.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/system.h"

namespace platform {

bool CanvasHelpers::IsOverUI(Scene& scene) {
    return UiSystem::Of(scene).IsPointerOverUI();
}

glm::vec3 CanvasHelpers::GetWorldPosition(const RectTransform& canvasElement) {
    const Camera* camera = Camera::main(canvasElement.scene());
    if (!camera) return glm::vec3(0.0f);
    const Transform& t = canvasElement.transform();
    const Ray ray = camera->ScreenPointToRay(canvasElement.screenPosition());
    // The plane passes through the element's own position and faces along its local z axis; the
    // normal's sign cancels in the division below.
    const glm::vec3 normal = t.rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return glm::vec3(0.0f);
    // From z = -10 looking along +z at a plane at z = 0, this is -10 / -1 = 10.
    const float distance = glm::dot(t.position() - ray.origin, normal) / along;
    return distance > 0.0f ? ray.GetPoint(distance) : glm::vec3(0.0f);
}

glm::vec3 CanvasHelpers::GetOverlayToWorldPosition(const RectTransform& UIElement, const glm::vec3& planePos,
                                                   const glm::vec3& planeUp) {
    const Camera* camera = Camera::main(UIElement.scene());
    if (!camera) return glm::vec3(0.0f);
    const Ray ray = camera->ScreenPointToRay(UIElement.screenPosition());
    const glm::vec3 normal = glm::normalize(planeUp);
    const float along = glm::dot(ray.direction, normal);
    // A ray parallel to the plane gives distance 0, so the result is the ray's origin. Unlike
    // GetWorldPosition, a negative distance is kept and yields a point behind the origin.
    const float distance = std::fabs(along) < 1e-6f ? 0.0f : glm::dot(planePos - ray.origin, normal) / along;
    return ray.GetPoint(distance);
}

glm::vec2 CanvasHelpers::GetScreenPosition(const Transform& worldElement) {
    const Camera* camera = Camera::main(worldElement.scene());
    if (!camera) return glm::vec2(0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(worldElement.position());
    return {screen.x, screen.y};
}

}  // namespace platform
