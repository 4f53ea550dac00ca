#pragma once
// Tweens: timed interpolations of a value, advanced once per frame by the scene (after routines,
// before LateUpdate).
//
//   Tweens::Move(transform, {0, 0, 10}, 2.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
//   TweenManager::Of(scene).Kill(transform);
//
// A tween starts at its first update after its delay: only then are its start values read and
// (for speed-based tweens) its duration worked out. Every tween belongs to an owner object held
// by Ref; when the owner is destroyed the tween ends quietly, with no further writes or calls.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/ease.h"

namespace platform {

struct Time;
class TweenManager;
struct TweenState;

enum class LoopType {
    Restart,  // every loop plays start -> end
    Yoyo,     // odd loops play the eased curve backwards, end -> start
};

enum class RotateMode {
    Fast,           // shortest path to the end rotation
    FastBeyond360,  // each Euler angle runs from its start to its end as numbers: 720 spins twice
};

// What a tween animates. Implementations keep a raw pointer to their target: the manager calls
// them only while the tween's owner is alive.
class TweenDriver {
  public:
    virtual ~TweenDriver() = default;
    // Reads the start value; with `relative` the end becomes start + end.
    virtual void Begin(bool relative) = 0;
    // Writes the value at linear progress t in 0..1 through `ease` (t = 1: exactly the end).
    virtual void Apply(float t, Ease ease) = 0;
    // Distance from start to end, used by speed-based tweens; valid after Begin.
    virtual float Distance() const { return 0.0f; }
};

// Handle to a tween. Copies refer to the same tween; a handle to a tween that has finished or was
// killed (or to none) is safe to use and does nothing.
class Tween {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting (ignored once started).
    Tween& SetDelay(float seconds);
    // loops: how many times to play, -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given at creation is a speed in units (degrees for rotations) per second; the
    // duration becomes distance / speed when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // true: advanced by real time, ignoring the time scale.
    Tween& SetUpdate(bool independentUpdate);
    // The tween only changes how its target looks (a coin's spin): while its target transform is
    // farther than the manager's look radius from its focus, a started tween that loops forever
    // rests: its clock runs on, but its value is not written and OnUpdate is not called. When
    // the target nears it goes on from exactly where it would be (stepped after the tweens that
    // never rested).
    Tween& SetLooksOnly(bool looksOnly = true);
    // The end value given is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Once, when the tween starts (after its delay).
    Tween& OnStart(std::function<void()> callback);
    // After every write of the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, after the last loop, with the target at its final value.
    Tween& OnComplete(std::function<void()> callback);

    Tween& Pause();
    Tween& Play();
    // complete: jump to the final value and call OnComplete first.
    void Kill(bool complete = false);

    // Not yet finished or killed, and its owner still alive.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Seconds per loop (for speed-based tweens known once started).
    float Duration() const;

  private:
    friend class TweenManager;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    TweenState* Live() const;
    // A change to how the tween runs reaches a resting one after it has caught up.
    void WakeFirst() const;
    std::weak_ptr<TweenState> state_;
};

// The scene's tweens: a scene module made on first use, advanced in the frame's animation phase.
class TweenManager : public SceneModule {
  public:
    explicit TweenManager(const Time& time);
    ~TweenManager() override;
    // The scene's manager, made when first asked for.
    static TweenManager& Of(Scene& scene);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The ease of every tween created without one.
    static inline Ease defaultEase = Ease::OutQuad;

    // Adds a tween of `owner` lasting `duration` seconds per loop. `key` is an extra identity to
    // kill by (the material of a colour tween); null when the owner is enough.
    Tween Add(Object& owner, std::unique_ptr<TweenDriver> driver, float duration, const void* key = nullptr);

    // Where the looks-only tweens are seen from (the runner), and how far around it they play;
    // with no focus, or once it is destroyed, every tween plays.
    void SetLooksFocus(Transform* focus, float radius);

    // The tween phase of a frame. Tweens added during it start at the next one.
    void Update();
    void Animate(Scene&) override { Update(); }

    // Kills every tween owned by `target` / added with this kill key (a material); returns how many.
    int Kill(const Object& target, bool complete = false);
    int KillByKey(const void* key, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    int activeCount() const;

    const Time& time() const { return time_; }

  private:
    friend class Tween;
    void Step(TweenState& t, float dt);
    // Reads start values and works out the loop duration; false when the tween ended meanwhile.
    bool Begin(TweenState& t);
    void Finish(TweenState& t, bool complete);
    using Index = std::unordered_map<const void*, std::vector<std::weak_ptr<TweenState>>>;
    // Kills the live tweens listed under `id` in `index`, in the order they were added.
    int KillListed(Index& index, const void* id, bool complete);
    // Drops the ended tweens from `id`'s list, and the list when none is left.
    static void Prune(Index& index, const void* id);
    // Compacts once the tweens ended since the last compaction are half the list, so a kill costs
    // in proportion to the tweens it ends, not to every tween of the scene.
    void NoteEnded(size_t count);
    void Compact();

    // How far `t`'s target stands beyond the look radius, when `t` may rest (see
    // Tween::SetLooksOnly); 0 or less when it plays.
    float RestMargin(const TweenState& t, const glm::vec3& focus) const;
    // Wakes the resting tweens the focus may have come near since they went to rest.
    void WakeNear(const glm::vec3& focus);
    // Back into the frame's list: the frames it rested are added to its clock one by one, as it
    // would have added them itself.
    void Wake(const std::shared_ptr<TweenState>& t);
    void CatchUp(TweenState& t) const;
    void WakeAll();

    // A resting tween is out of tweens_ and costs nothing a frame: it comes back once the focus
    // has travelled `wakeTravel` (its distance beyond the radius when it went to rest, plus the
    // focus's travel then), when the distance is checked again.
    struct Rest {
        float wakeTravel;
        std::shared_ptr<TweenState> state;
        bool operator>(const Rest& other) const { return wakeTravel > other.wakeTravel; }
    };

    const Time& time_;
    Ref<Transform> looksFocus_;
    float looksRadius_ = 0.0f;
    glm::vec3 lastFocus_{0.0f};
    float focusTravel_ = 0.0f;   // the path the focus has run since it was set
    std::vector<Rest> resting_;  // a heap, nearest wake first
    // The frame times of every frame since the oldest resting tween went to rest (scaled, real).
    std::vector<std::pair<float, float>> restedFrames_;
    std::vector<std::shared_ptr<TweenState>> tweens_;  // null where a tween went to rest this frame
    Index byOwner_;                                    // the tweens of each owner object
    Index byKey_;                                      // the tweens of each kill key
    size_t endedSinceCompact_ = 0;
    bool endedSinceUpdate_ = false;  // a tween ended since the last Compact: Update compacts
    int depth_ = 0;                  // nesting of loops over tweens_; the list is compacted only at 0
};

}  // namespace platform
