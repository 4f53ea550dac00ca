#pragma once
// Settings for a whole UI subtree: its alpha multiplies every graphic below it, and it can turn
// off interaction or ray-cast hits for the subtree (a panel fading out must not take taps).
// A disabled group has no effect; ignoreParentGroups stops the groups above it from applying.
#include "platform/core/behaviour.h"

namespace platform {

class GameObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the active groups on the object and its ancestors.
    static float AlphaOf(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    // Whether the groups on one object (in component order) let it be used, given what the groups
    // above it say: the first enabled group that turns interaction off, or that ignores the groups
    // above, decides. AllowsInteraction applies this from the object up.
    static bool AllowsInteraction(CanvasGroup* const* groups, int count, bool fromAbove);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace platform
