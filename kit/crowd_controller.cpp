/*
 * Moves a crowd through its centre point: finger drags shift only the centre, and each frame
 * Update gives every physics body under players a velocity towards it. Spawn and DeSpawn both work
 * at the end of playerList, so the list keeps the order in which followers joined. Clamp()
 * supplies the sideways limit to both the drag and the walls.
 */
#include "kit/crowd_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/finger_gestures.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/transform_plus.h"

namespace Corvane::Tools::Player {

using platform::TransformPlus;

float CrowdController::Clamp() const {
    if (!autoClampWithCrowd) return clamp;
    const platform::Transform* parent = players.get();
    const float width = parent ? TransformPlus::GetBounds(parent->gameObject()).size().x : 0.0f;
    // A platform 7 wide with a crowd 3 wide gives 3.5 - 1.5 = 2. A crowd 8 wide would give -0.5
    // and gets 0. Without players the width counts as 0, which leaves half the platform on each
    // side.
    return std::max(platformWidth * 0.5f - width * 0.5f, 0.0f);
}

void CrowdController::SetClamp(float value) {
    clamp = value;
    UpdateWalls();
}

void CrowdController::UpdateWalls() {
    if (platform::Transform* wall = leftWall.get())
        wall->SetLocalPosition(
            TransformPlus::EditValues(wall->localPosition(), -Clamp(), std::nullopt, std::nullopt));
    if (platform::Transform* wall = rightWall.get())
        wall->SetLocalPosition(
            TransformPlus::EditValues(wall->localPosition(), Clamp(), std::nullopt, std::nullopt));
}

void CrowdController::HandleCrowd(const platform::LeanFinger& finger) {
    platform::Transform* c = center.get();
    if (!c) return;
    const float limit = Clamp();
    const float x = c->localPosition().x + finger.ScaledDelta().x * sensitivity * scene().time().deltaTime;
    // std::clamp needs -limit <= limit. The automatic limit is never below 0, but a fixed clamp
    // has to be set to 0 or more.
    c->SetLocalPosition(TransformPlus::EditValues(c->localPosition(), std::clamp(x, -limit, limit),
                                                  std::nullopt, std::nullopt));
}

void CrowdController::Update() {
    MovePlayers();
}

void CrowdController::MovePlayers() {
    const platform::Transform* c = center.get();
    const platform::Transform* parent = players.get();
    if (!c || !parent) return;
    const glm::vec3 goal = c->position();
    const glm::vec3 forward = transform().forward();
    for (platform::Rigidbody* body : parent->gameObject().GetComponentsInChildren<platform::Rigidbody>()) {
        // The velocity is replaced, not added to, so a body slows down as it nears the goal: with
        // solidity 2, one 3 units away moves at 6 and one 0.5 away at 1.
        body->SetVelocity(solidity * (goal - body->transform().position()));
        body->transform().LookAt(body->transform().position() + forward);
    }
}

void CrowdController::Spawn() {
    platform::Transform* parent = players.get();
    if (!parent) return;
    // The middle of the crowd, in the followers' own space.
    const glm::vec3 c = parent->InverseTransformPoint(TransformPlus::GetBounds(parent->gameObject()).center);
    const glm::vec3 r = scene().random().InsideUnitSphere();
    platform::GameObject* follower = scene().Instantiate(crowdPlayer, parent);
    if (!follower) return;
    // The random y is dropped, so a follower starts at local height 0 whatever the crowd's middle
    // is.
    follower->transform().SetLocalPosition({c.x + r.x, 0.0f, c.z + r.z});
    follower->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    playerList.emplace_back(follower);
}

void CrowdController::DeSpawn() {
    if (playerList.empty()) {
        platform::Log::Info("GameOver");
        return;
    }
    // A follower that is already gone still gives up its entry; there is just nothing to destroy
    // then.
    platform::Ref<platform::GameObject> last = playerList.back();
    playerList.pop_back();
    if (last) scene().Destroy(*last);
}

}  // namespace Corvane::Tools::Player
