#pragma once
#include "core/core.h"
#include "platform/core/behaviour.h"

namespace Corvane::Core {

// Holds the debugger's registry slot; the first one created keeps it.
class Debugger : public platform::Behaviour {
  public:
    void Awake() override {
        if (!CORE::Debug) CORE::Debug = this;
    }
};

}  // namespace Corvane::Core
