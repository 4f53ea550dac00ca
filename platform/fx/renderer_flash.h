#pragma once
// A flash over everything an object draws: each mesh renderer below it turns to one colour at once
// and fades back to its own over the flash's length, the way a hit reads on a character.
//
//   auto& flash = runner.AddComponent<RendererFlash>();
//   flash.Flash(glm::vec4(1, 0.28f, 0.34f, 1), 0.25f);
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {

class MeshRenderer;

class RendererFlash : public Behaviour {
  public:
    // Starts a flash; one that is still fading starts again from full, from the same own colours.
    void Flash(const glm::vec4& color, float seconds);
    bool IsFlashing() const { return left_ > 0.0f; }

    void Update() override;
    void OnDisable() override;

  private:
    struct Tinted {
        Ref<MeshRenderer> renderer;
        glm::vec4 own;
    };
    void Apply(float strength);
    void Restore();

    std::vector<Tinted> tinted_;
    glm::vec4 color_{1.0f};
    float seconds_ = 0.0f;
    float left_ = 0.0f;
};

}  // namespace platform
