#pragma once
// The 2D trigger pass of a scene (see collider_2d.h): a simple all-pairs test each fixed step,
// enough for the handful of screen-space volumes a scene has.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/pair_key.h"

namespace platform {

// Whether two placed shapes touch or overlap.
bool ShapesOverlap(const Shape2D& a, const Shape2D& b);

class Physics2DWorld : public SceneModule {
  public:
    // The scene's 2D pass, made on first use.
    static Physics2DWorld& Of(Scene& scene);

    void FixedStep(Scene& scene) override;
    // Pairs touching as of the last step.
    int contactCount() const { return static_cast<int>(pairs_.size()); }

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);

  private:
    struct Pair {
        Ref<Collider2D> a, b;
        bool entered = false;  // Enter was delivered, so Exit is owed
    };

    // `key`: for an Enter, the pair must stay current throughout.
    void Deliver(const Pair& pair, bool enter, const PairKey* key = nullptr);

    std::vector<Ref<Collider2D>> colliders_;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
};

}  // namespace platform
