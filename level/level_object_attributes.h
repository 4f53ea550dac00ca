#pragma once
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace Corvane::Tools::LevelEditor {

// Marks a template for the authoring tools: pickable or not, its grid footprint and height.
// The running game never reads it.
class LevelObjectAttributes : public platform::Behaviour {
  public:
    bool selectable = true;
    glm::vec2 Tile{1.0f, 1.0f};
    float Height = 0.0f;
};

}  // namespace Corvane::Tools::LevelEditor
