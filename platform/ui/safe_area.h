#pragma once
// Keeps an element inside the part of the screen that nothing covers (a notch, rounded corners, a
// home bar): it stretches over its parent, less the screen's safe-area insets. Meant for an element
// whose parent spans its whole canvas, so that backdrops can still fill the screen while the
// controls stay clear of what covers it.
//
// The platform gives the insets in pixels (UiSystem::SetSafeAreaInsets); the canvas applies them,
// in its own units, to every SafeArea below it when they, the screen or its scale change.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace platform {

class SafeArea : public Behaviour {
  public:
    // Insets in canvas units: left, bottom, right, top.
    void Apply(const glm::vec4& insets);

    // One added under a canvas that has already laid out takes its place before its first frame.
    void Start() override;

  private:
    bool applied_ = false;
};

}  // namespace platform
