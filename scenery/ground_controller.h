#pragma once
// Keeps a ground piece's texture density constant however far the piece is stretched along z.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class MeshRenderer;
}

class GroundController : public platform::Behaviour {
  public:
    // Authored: the renderer of this ground piece.
    platform::Ref<platform::MeshRenderer> meshRenderer;

    void Update() override;
};
