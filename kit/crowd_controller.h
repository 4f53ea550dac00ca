#pragma once
// A crowd runner: follower characters, each with a physics body, are pulled every frame towards a
// centre point that a finger drags sideways, within a lateral clamp — fixed, or following the
// crowd's width on a platform of known width. Two walls can stand at the clamp. Followers join one
// at a time at a random spot near the crowd and leave last-in first-out.
//
// Its calls are meant to be bound in authored data: HandleCrowd to the finger gestures' update
// event, Spawn and DeSpawn to gameplay events.
//
//   LeanTouch::OnFingerUpdate(scene).AddPersistentListener(crowd, [&crowd](const LeanFinger& f) {
//       crowd.HandleCrowd(f);
//   });
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Transform;
struct LeanFinger;
}  // namespace platform

namespace Corvane::Tools::Player {

class CrowdController : public platform::Behaviour {
  public:
    // The spawned followers, in spawn order.
    std::vector<platform::Ref<platform::GameObject>> playerList;
    // Template of one follower; it carries a physics body and renderers (authored).
    std::string crowdPlayer;
    // Half the centre's sideways range while autoClampWithCrowd is off.
    float clamp = 0.0f;
    // Drag gain.
    float sensitivity = 1.0f;
    // Pull: velocity per unit of distance to the centre.
    float solidity = 1.0f;
    // Derive the clamp from the crowd's width on a platform this wide.
    bool autoClampWithCrowd = false;
    float platformWidth = 7.0f;
    // The point the crowd is pulled to, the walls at -clamp and +clamp, and the followers' parent
    // (authored).
    platform::Ref<platform::Transform> center;
    platform::Ref<platform::Transform> leftWall;
    platform::Ref<platform::Transform> rightWall;
    platform::Ref<platform::Transform> players;

    // clamp, or with autoClampWithCrowd half of what the platform leaves beside the crowd (the
    // width along x of every renderer under players); never below 0, so a crowd wider than the
    // platform keeps its centre in the middle.
    float Clamp() const;
    // Sets clamp and places the walls.
    void SetClamp(float value);

    // Drags the centre sideways by the finger's movement this frame (scaled units).
    void HandleCrowd(const platform::LeanFinger& finger);
    // Adds one follower near the middle of the crowd.
    void Spawn();
    // Removes the newest follower; with none left it only logs "GameOver".
    void DeSpawn();

    void Update() override;

  private:
    void UpdateWalls();
    void MovePlayers();
};

}  // namespace Corvane::Tools::Player
