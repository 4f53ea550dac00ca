#pragma once
// A stair gate waiting: it collects stairs from hits, slides if set to, and sends its stairs off
// once the runner is past its slider.
#include "gates/side_slide.h"
#include "platform/core/object.h"
#include "states/state.h"

namespace Corvane::Stair {

class StairSM;

class Idle : public Corvane::Tools::States::State {
  public:
    explicit Idle(StairSM& owner);
    platform::Ref<StairSM> stairSM;
    Corvane::Gameplay::Gate::SideSlide slide;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override {}
};

}  // namespace Corvane::Stair
