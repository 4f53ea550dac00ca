/*
 * Numbers objects from 1 upwards and ties each one's life record to its lifetime.
 */
#include "platform/core/object.h"

namespace platform {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) {
    life_->object = this;
}

Object::~Object() {
    MarkDestroyed();
}

}  // namespace platform
