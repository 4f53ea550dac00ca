#pragma once
// Fades the world labels under its object (hit points, lane capacities, gate values) as the
// runner comes near them, so that a big number never hides the runner from the follow camera.
// A label on another lane, well to the side of the runner, stays as it is.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class TextMesh;
}

namespace Corvane::Tools {

class LabelFade : public platform::Behaviour {
  public:
    // Ahead of the runner along the track: whole at `fadeFrom` and beyond, at `nearAlpha` from
    // `fadeTo` on (and after it passed them, while they are still between it and the camera).
    float fadeFrom = 7.0f;
    float fadeTo = 2.0f;
    float nearAlpha = 0.18f;
    // To the side: whole beyond `sideFrom`, faded fully within `sideTo`.
    float sideFrom = 3.0f;
    float sideTo = 1.6f;

    // How visible a label `ahead` units in front of the runner and `aside` units beside it is.
    float AlphaFor(float ahead, float aside) const;

    void Start() override;
    void LateUpdate() override;

  private:
    struct Label {
        platform::Ref<platform::TextMesh> text;
        float alpha = 1.0f;
        float outlineAlpha = 1.0f;
    };
    std::vector<Label> labels_;
};

}  // namespace Corvane::Tools
