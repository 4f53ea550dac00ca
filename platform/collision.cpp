/*
 * Takes the object from the collider but the transform from the rigidbody when one is set, so the
 * two may differ.
 */
#include "platform/collision.h"

#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/rigidbody.h"

namespace platform {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

}  // namespace platform
