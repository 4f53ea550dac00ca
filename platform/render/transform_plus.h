#pragma once
// Small edits of positions and transforms, and the world box of what an object tree draws.
//
//   glm::vec3 p = TransformPlus::EditValues(t.position(), std::nullopt, 0.0f, std::nullopt);  // y = 0
//   Bounds crowd = TransformPlus::GetBounds(players);  // every renderer under it
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/bounds.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer_component.h"

namespace platform {

class Transform;

class TransformPlus {
  public:
    // Asks for the destruction of every child of `parent` (done at the end of the frame, so the
    // children are still there for the rest of it).
    static void DestroyChildren(Transform& parent);
    // `original` with each given component replaced.
    static glm::vec3 EditValues(const glm::vec3& original, std::optional<float> x, std::optional<float> y,
                                std::optional<float> z);
    // Sets the given components of the world position; the others keep their world values.
    static void Move(Transform& original, std::optional<float> x, std::optional<float> y,
                     std::optional<float> z);

    // The world box around every renderer of kind R on `parent` and below, grown from a zero-size
    // box at the first child's position (the object's own when it has no children): that point is
    // always inside, renderers or not.
    template <typename R = RendererComponent>
    static Bounds GetBounds(const GameObject& parent) {
        Bounds box{StartPoint(parent), glm::vec3(0.0f)};
        for (const R* r : parent.GetComponentsInChildren<R>())
            box = Enclose(box, r->bounds());
        return box;
    }

  private:
    static glm::vec3 StartPoint(const GameObject& parent);
    static Bounds Enclose(const Bounds& a, const Bounds& b);
};

}  // namespace platform
