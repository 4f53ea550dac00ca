#pragma once
#include "core/core.h"
#include "platform/core/behaviour.h"

namespace Corvane::Core {

// Holds the publisher SDK's registry slot.
class SDK : public platform::Behaviour {
  public:
    void Awake() override { CORE::SDK = this; }
};

}  // namespace Corvane::Core
