#pragma once
// The end of the run: the player's control ends, the end sound plays, the win panel comes up
// after a pause, and the next control (MoveNextPanel) pays the stair bonus into the purse at once
// (in the same commit as the level advance the control also makes) and, at the next frame, runs
// the tally — stairs, pick-up money and their total counting up with staggered starts.
// The bonus is paid once per level: pressing the next control again does nothing.
#include <memory>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "states/state.h"

namespace Corvane::Tools::States {
class PlayerControllerSM;
}

namespace Corvane::Tools::States::PlayerControllerStates {

class Stop : public State {
  public:
    // The tally's counters, shared with the tweens that count them up.
    struct Tally {
        float totalStair = 0.0f;
        float totalMoney = 0.0f;
        float total = 0.0f;
        bool paid = false;      // the stair bonus is in the purse
        bool started = false;   // the next control was pressed and the count began
        bool finished = false;  // every counter reached its end
    };

    explicit Stop(PlayerControllerSM& owner);
    platform::Ref<PlayerControllerSM> playerControllerSM;

    const Tally& tally() const { return *tally_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    // Pays the stair bonus into the purse, once.
    void Pay();

    // Seconds from the stop to the win panel.
    static constexpr float kPanelDelay = 1.5f;

  private:
    void RunTally();
    static platform::Routine GetSuccsesDatas(platform::Ref<PlayerControllerSM> sm);

    std::shared_ptr<Tally> tally_ = std::make_shared<Tally>();
};

}  // namespace Corvane::Tools::States::PlayerControllerStates
