/*
 * Edits positions, clears children and supplies the start point and box union that GetBounds uses
 * to grow a box over a tree's renderers.
 */
#include "platform/render/transform_plus.h"

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform {

void TransformPlus::DestroyChildren(Transform& parent) {
    // The children are gathered first, so the walk by index is over before any Destroy call.
    std::vector<Transform*> children;
    for (int i = 0; i < parent.childCount(); ++i)
        children.push_back(parent.GetChild(i));
    for (Transform* child : children)
        parent.scene().Destroy(child->gameObject());
}

glm::vec3 TransformPlus::EditValues(const glm::vec3& original, std::optional<float> x, std::optional<float> y,
                                    std::optional<float> z) {
    // Only nullopt keeps the original component; a given 0 replaces it.
    return {x.value_or(original.x), y.value_or(original.y), z.value_or(original.z)};
}

void TransformPlus::Move(Transform& original, std::optional<float> x, std::optional<float> y,
                         std::optional<float> z) {
    original.SetPosition(EditValues(original.position(), x, y, z));
}

glm::vec3 TransformPlus::StartPoint(const GameObject& parent) {
    const Transform& t = parent.transform();
    if (t.childCount() > 0) return t.GetChild(0)->position();
    return t.position();
}

Bounds TransformPlus::Enclose(const Bounds& a, const Bounds& b) {
    // Boxes centred at x = 0 and x = 4 with extent 1 span -1 to 5, so the result has centre 2 and
    // extent 3.
    const glm::vec3 lo = glm::min(a.min(), b.min());
    const glm::vec3 hi = glm::max(a.max(), b.max());
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace platform
