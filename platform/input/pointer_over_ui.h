#pragma once
// What the input layer asks of whichever UI the scene has: is a screen point over an element that
// takes the pointer? The UI system implements it; the finger gestures find it among the scene's
// modules, so input does not depend on the UI toolkit.
#include <glm/glm.hpp>

namespace platform {

class PointerOverUi {
  public:
    virtual ~PointerOverUi() = default;
    // Screen pixels, origin at the top left.
    virtual bool IsPointerOverUI(glm::vec2 screenPoint) = 0;
};

}  // namespace platform
