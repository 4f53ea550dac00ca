/*
 * Lends a cage piece a rigid body and a hull for one flight, then takes both away again. The
 * parent and local pose are noted first, the piece is pushed and detached, and a tween that serves
 * only as a timer ends in the callback that puts everything back.
 */
#include "gates/cage_piece.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace Corvane::Gameplay::Gate {

void CagePiece::KnockOff(platform::GameObject& piece, const glm::vec3& force) {
    platform::Transform& t = piece.transform();
    platform::Ref<platform::Transform> cage(t.parent());
    const glm::vec3 restPosition = t.localPosition();
    const glm::quat restRotation = t.localRotation();

    auto& body = piece.AddComponent<platform::Rigidbody>();
    body.AddForce(force, platform::ForceMode::Force);
    auto& hull = piece.AddComponent<platform::MeshCollider>();
    if (auto* renderer = piece.GetComponent<platform::MeshRenderer>(); renderer && renderer->mesh)
        hull.SetVertices(renderer->mesh->positions);
    t.SetParent(nullptr, true);

    platform::Ref<platform::GameObject> self(&piece);
    // The step function is empty because only the completion matters. It comes 1.5 seconds later,
    // when the piece or the cage may be gone, so both are held as Refs and checked.
    platform::Tweens::Value(piece, 0.0f, 1.0f, kFlightSeconds, [](float) {
    }).OnComplete([self, cage, restPosition, restRotation] {
        platform::GameObject* p = self.get();
        if (!p) return;
        if (auto* b = p->GetComponent<platform::Rigidbody>()) p->scene().Destroy(*b);
        if (auto* c = p->GetComponent<platform::MeshCollider>()) p->scene().Destroy(*c);
        p->SetActive(false);
        if (platform::Transform* home = cage.get()) {
            // Parent first, pose second: the saved position and rotation are relative to the cage.
            p->transform().SetParent(home, false);
            p->transform().SetLocalPosition(restPosition);
            p->transform().SetLocalRotation(restRotation);
        } else {
            // Its gate has gone with the cage: there is nothing left to put it back into.
            p->scene().Destroy(*p);
        }
    });
}

}  // namespace Corvane::Gameplay::Gate
