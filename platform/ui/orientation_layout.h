#pragma once
// An element's place for each way the phone is held: the rect values it takes on a portrait screen
// and on a landscape one. The canvas it is under applies the matching set when its orientation
// changes (before that frame's layout), so a screen can rearrange itself, a column of cards
// becoming a pair of rows, rather than only scale.
//
//   auto& shape = card.AddComponent<OrientationLayout>();
//   shape.portrait = OrientationLayout::Of(rect);   // as authored
//   shape.landscape = shape.portrait;
//   shape.landscape.anchoredPosition = {-420, 0};
//
// Values moved by code between two changes (a slide, a tween) stay until the next change.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace platform {

class RectTransform;

class OrientationLayout : public Behaviour {
  public:
    struct Values {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 pivot{0.5f, 0.5f};
        glm::vec2 anchoredPosition{0.0f, 0.0f};
        glm::vec2 sizeDelta{100.0f, 100.0f};
        friend bool operator==(const Values&, const Values&) = default;
    };

    Values portrait;
    Values landscape;

    // The values a rect has now.
    static Values Of(const RectTransform& rect);
    // Puts the set for this orientation on the element's RectTransform.
    void Apply(bool landscapeScreen);

    // An element added under a canvas that has already chosen its orientation takes its place
    // before its first frame.
    void Start() override;

  private:
    bool applied_ = false;
};

}  // namespace platform
