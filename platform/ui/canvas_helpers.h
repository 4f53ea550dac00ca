#pragma once
// Between the screen-space UI, screen points and the world, as the scene's main camera sees them,
// and whether the pointer is over the UI.
//
//   if (!CanvasHelpers::IsOverUI(scene)) Steer();
//   glm::vec2 above = CanvasHelpers::GetScreenPosition(runner.transform());
#include <glm/glm.hpp>

namespace platform {

class RectTransform;
class Scene;
class Transform;

class CanvasHelpers {
  public:
    // The pointer (first touch, else the mouse) is over a UI element that takes ray-casts,
    // whatever lies in the 3D scene. Meant for a touch now and then, not for every object each frame.
    static bool IsOverUI(Scene& scene);
    // Where the main camera's ray through the element's pivot meets the plane of the element's
    // rectangle (through its world position, facing back along its forward axis); (0, 0, 0)
    // without a main camera, or when the ray runs along the plane or away from it.
    static glm::vec3 GetWorldPosition(const RectTransform& canvasElement);
    // Where the main camera's ray through the element's pivot meets the plane through `planePos`
    // with normal `planeUp`. A ray along the plane gives the ray's origin; (0, 0, 0) without a
    // main camera.
    static glm::vec3 GetOverlayToWorldPosition(const RectTransform& UIElement, const glm::vec3& planePos,
                                               const glm::vec3& planeUp);
    // Screen pixels (origin bottom-left) of the object's world position for the main camera;
    // (0, 0) without one.
    static glm::vec2 GetScreenPosition(const Transform& worldElement);
};

}  // namespace platform
