/*
 * Resolves the other side of a contact; gameObject() and, without a rigidbody, transform()
 * dereference collider, which must therefore be set.
 */
#include "platform/physics/collision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

}  // namespace platform
