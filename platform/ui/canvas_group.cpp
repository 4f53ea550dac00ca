/*
 * Decides what the canvas groups on an element's object and its ancestors do to it, by climbing
 * the parents and skipping destroyed or disabled groups. Alpha multiplies along the climb, while
 * the permission checks stop at the first refusal. The array overload covers one object's groups
 * and is handed the verdict from above, so a caller walking down the tree need not climb again.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

// Calls visit(group) for each group that applies to `object`, nearest first; visit returns false to stop.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            if (!visit(*g)) return;
            // Checked after the visit, so the group that cuts off the rest still counts itself.
            if (g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsInteraction(CanvasGroup* const* groups, int count, bool fromAbove) {
    for (int i = 0; i < count; ++i) {
        const CanvasGroup& g = *groups[i];
        if (!g.enabled()) continue;
        if (!g.interactable) return false;
        if (g.ignoreParentGroups) return true;
    }
    return fromAbove;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace platform
