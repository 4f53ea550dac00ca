#pragma once
// A stair machine on the track: the lanes of stairs the player climbs on the way.
// The player finds every active one in the scene shortly after it starts, sizes the conveyor belt
// up to the farthest one (by its world position) and tells that one it is the last.
#include "platform/core/behaviour.h"

namespace Corvane {

class StairMachine : public platform::Behaviour {
  public:
    // Called on the farthest machine of the level, once the player has found them all.
    virtual void MarkAsLast() = 0;
};

}  // namespace Corvane
