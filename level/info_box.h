#pragma once
#include <string>

#include "platform/core/behaviour.h"

namespace Corvane::Tools {

// A text note attached to a scene object for level designers.
class InfoBox : public platform::Behaviour {
  public:
    std::string Info;
    void ToggleEditMode() { editMode = !editMode; }
    bool isEditMode() const { return editMode; }

  private:
    bool editMode = false;
};

}  // namespace Corvane::Tools
