#include "platform/motion/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform {
namespace {

// Frame times summed over many frames drift by rounding; a loop that ends within this many
// seconds of the elapsed time counts as ended, so 120 frames of 1/60 s finish a 2 s tween.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

struct TweenState {
    enum class Phase { Active, Completed, Killed };

    TweenManager* manager = nullptr;
    Ref<Object> owner;
    const Object* ownerId = nullptr;  // the owner's address: its entry in the manager's index
    const void* key = nullptr;
    std::unique_ptr<TweenDriver> driver;

    float duration = 0.0f;  // seconds per loop, or units per second when speed-based
    float loopDuration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    bool looksOnly = false;
    const Transform* target = nullptr;  // the owner, when it is a transform
    bool resting = false;
    size_t restedFrom = 0;  // its first frame in the manager's list of rested frames

    bool started = false;
    Phase phase = Phase::Active;
    double waited = 0.0;
    double elapsed = 0.0;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool alive() const { return phase == Phase::Active && owner; }

    // Progress of the last write: the end of the last loop (the start again after an even
    // number of yoyo loops).
    float FinalProgress() const {
        return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
    }
};

namespace {

// Copied before the call: a callback may replace itself through its handle.
void Call(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback;
    copy();
}

}  // namespace

// --- Tween (handle) ---

void Tween::WakeFirst() const {
    auto s = state_.lock();
    if (s && s->resting && s->phase == TweenState::Phase::Active) s->manager->Wake(s);
}

TweenState* Tween::Live() const {
    auto s = state_.lock();
    return s && s->phase == TweenState::Phase::Active ? s.get() : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = Live()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = Live(); s && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    WakeFirst();
    if (TweenState* s = Live()) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenState* s = Live(); s && !s->started) s->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    WakeFirst();
    if (TweenState* s = Live()) s->unscaled = independentUpdate;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* s = Live(); s && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::SetLooksOnly(bool looksOnly) {
    WakeFirst();
    if (TweenState* s = Live()) s->looksOnly = looksOnly;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenState* s = Live()) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenState* s = Live()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* s = Live()) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    WakeFirst();
    if (TweenState* s = Live()) s->paused = true;
    return *this;
}

Tween& Tween::Play() {
    WakeFirst();
    if (TweenState* s = Live()) s->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    // Held for the whole call: the callbacks of a completion may clear the manager's list.
    auto s = state_.lock();
    if (!s || s->phase != TweenState::Phase::Active) return;
    TweenManager& manager = *s->manager;
    ++manager.depth_;
    manager.Finish(*s, complete);
    --manager.depth_;
    manager.NoteEnded(1);
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && s->alive();
}

bool Tween::IsPlaying() const {
    auto s = state_.lock();
    return s && s->alive() && !s->paused;
}

float Tween::Duration() const {
    auto s = state_.lock();
    if (!s) return 0.0f;
    if (s->started) return s->loopDuration;
    return s->speedBased ? 0.0f : s->duration;
}

// --- TweenManager ---

TweenManager::TweenManager(const Time& time) : time_(time) {}

TweenManager& TweenManager::Of(Scene& scene) {
    if (TweenManager* m = scene.GetModule<TweenManager>()) return *m;
    return scene.AddModule<TweenManager>(scene.time());
}

TweenManager::~TweenManager() = default;

Tween TweenManager::Add(Object& owner, std::unique_ptr<TweenDriver> driver, float duration, const void* key) {
    auto s = std::make_shared<TweenState>();
    s->manager = this;
    s->owner = Ref<Object>(owner);
    s->ownerId = &owner;
    s->target = dynamic_cast<const Transform*>(&owner);
    s->key = key;
    s->driver = std::move(driver);
    s->duration = std::max(0.0f, duration);
    s->ease = defaultEase;
    tweens_.push_back(s);
    byOwner_[&owner].push_back(s);
    if (key) byKey_[key].push_back(s);
    return Tween(s);
}

void TweenManager::SetLooksFocus(Transform* focus, float radius) {
    WakeAll();
    looksFocus_ = focus ? Ref<Transform>(focus) : Ref<Transform>();
    looksRadius_ = std::max(0.0f, radius);
    lastFocus_ = focus ? focus->position() : glm::vec3(0.0f);
    focusTravel_ = 0.0f;
}

float TweenManager::RestMargin(const TweenState& t, const glm::vec3& focus) const {
    // Only a tween that can never end or call back by itself: its clock is all there is to keep.
    if (!t.looksOnly || !t.started || t.loops >= 0 || !t.target || t.paused) return 0.0f;
    return glm::distance(t.target->position(), focus) - looksRadius_;
}

void TweenManager::CatchUp(TweenState& t) const {
    t.resting = false;
    for (size_t i = t.restedFrom; i < restedFrames_.size(); ++i)
        t.elapsed += t.unscaled ? restedFrames_[i].second : restedFrames_[i].first;
}

void TweenManager::Wake(const std::shared_ptr<TweenState>& t) {
    if (!t->resting) return;
    CatchUp(*t);
    auto it = std::find_if(resting_.begin(), resting_.end(), [&](const Rest& r) { return r.state == t; });
    if (it != resting_.end()) {
        resting_.erase(it);
        std::make_heap(resting_.begin(), resting_.end(), std::greater<>());
    }
    tweens_.push_back(t);
    if (resting_.empty()) restedFrames_.clear();
}

void TweenManager::WakeAll() {
    const std::vector<Rest> all = std::move(resting_);
    resting_.clear();
    for (const Rest& r : all) {
        CatchUp(*r.state);
        tweens_.push_back(r.state);
    }
    restedFrames_.clear();
}

void TweenManager::WakeNear(const glm::vec3& focus) {
    std::vector<Rest> still;
    while (!resting_.empty() && resting_.front().wakeTravel <= focusTravel_) {
        std::pop_heap(resting_.begin(), resting_.end(), std::greater<>());
        Rest r = std::move(resting_.back());
        resting_.pop_back();
        TweenState& t = *r.state;
        if (t.phase != TweenState::Phase::Active || !t.owner) {
            // Ended while resting (killed, or its owner destroyed): it leaves with its records.
            if (t.phase == TweenState::Phase::Active) t.phase = TweenState::Phase::Killed;
            t.resting = false;
            Prune(byOwner_, t.ownerId);
            if (t.key) Prune(byKey_, t.key);
            continue;
        }
        const float margin = RestMargin(t, focus);
        if (margin > 0.0f) {
            r.wakeTravel = focusTravel_ + margin;
            still.push_back(std::move(r));
            continue;
        }
        CatchUp(t);
        tweens_.push_back(std::move(r.state));
    }
    for (Rest& r : still) {
        resting_.push_back(std::move(r));
        std::push_heap(resting_.begin(), resting_.end(), std::greater<>());
    }
    if (resting_.empty()) restedFrames_.clear();
}

void TweenManager::Update() {
    const bool focused = static_cast<bool>(looksFocus_);
    glm::vec3 focus(0.0f);
    if (focused) {
        focus = looksFocus_->position();
        focusTravel_ += glm::distance(focus, lastFocus_);
        lastFocus_ = focus;
        if (!resting_.empty()) WakeNear(focus);
    } else if (!resting_.empty()) {
        WakeAll();  // the focus is gone: everything plays
    }
    ++depth_;
    bool rested = false;
    // Tweens added by callbacks from here on wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list only grows while it is walked (Compact waits), so the state stays put.
        TweenState* t = tweens_[i].get();
        if (!t || t->phase != TweenState::Phase::Active || t->paused) continue;
        if (!t->owner) {
            t->phase = TweenState::Phase::Killed;
            endedSinceUpdate_ = true;
            continue;
        }
        if (focused && t->looksOnly) {
            const float margin = RestMargin(*t, focus);
            if (margin > 0.0f) {
                // This frame is its first rested one; its time is listed below.
                t->resting = true;
                t->restedFrom = restedFrames_.size();
                resting_.push_back({focusTravel_ + margin, std::move(tweens_[i])});
                std::push_heap(resting_.begin(), resting_.end(), std::greater<>());
                rested = true;
                continue;
            }
        }
        Step(*t, t->unscaled ? time_.unscaledDeltaTime : time_.deltaTime);
    }
    --depth_;
    // The same frame times Step would have added, kept for the tweens that rest.
    if (!resting_.empty()) restedFrames_.emplace_back(time_.deltaTime, time_.unscaledDeltaTime);
    if (rested) endedSinceUpdate_ = true;  // Compact drops their places
    if (endedSinceUpdate_) Compact();
}

bool TweenManager::Begin(TweenState& t) {
    if (!t.alive()) return false;
    t.started = true;
    t.driver->Begin(t.relative);
    if (t.speedBased)
        t.loopDuration = t.duration > 0.0f ? t.driver->Distance() / t.duration : 0.0f;
    else
        t.loopDuration = t.duration;
    Call(t.onStart);
    return t.alive();
}

void TweenManager::Step(TweenState& t, float dt) {
    if (!t.started) {
        t.waited += dt;
        if (t.waited + kTimeEpsilon < t.delay) return;
        // The part of this frame left after the delay already counts.
        dt = static_cast<float>(std::max(0.0, t.waited - t.delay));
        if (!Begin(t)) return;
    }
    t.elapsed += dt;

    float progress = t.FinalProgress();
    bool finished = true;
    const double d = t.loopDuration;
    if (d > 0.0) {
        const double loopsDone = std::floor((t.elapsed + kTimeEpsilon) / d);
        if (t.loops < 0 || loopsDone < t.loops) {
            finished = false;
            const float u = static_cast<float>(std::clamp((t.elapsed - loopsDone * d) / d, 0.0, 1.0));
            // An odd count of loops done runs a yoyo backwards (the parity without a call to fmod).
            const bool backwards = t.loopType == LoopType::Yoyo && loopsDone > 0.0 &&
                                   loopsDone - 2.0 * std::floor(loopsDone * 0.5) == 1.0;
            progress = backwards ? 1.0f - u : u;
        }
    }

    t.driver->Apply(progress, t.ease);
    Call(t.onUpdate);
    if (finished && t.alive()) {
        t.phase = TweenState::Phase::Completed;
        endedSinceUpdate_ = true;
        Call(t.onComplete);
    }
}

void TweenManager::Finish(TweenState& t, bool complete) {
    endedSinceUpdate_ = true;
    if (!t.alive()) {
        t.phase = TweenState::Phase::Killed;
        return;
    }
    if (!complete) {
        t.phase = TweenState::Phase::Killed;
        return;
    }
    if (!t.started && !Begin(t)) return;
    t.phase = TweenState::Phase::Completed;
    t.driver->Apply(t.FinalProgress(), t.ease);
    // The target may have gone in OnUpdate; then it is not told it completed.
    Call(t.onUpdate);
    if (t.owner) Call(t.onComplete);
}

int TweenManager::KillListed(Index& index, const void* id, bool complete) {
    auto it = index.find(id);
    if (it == index.end()) return 0;
    // A copy: completion callbacks may add tweens to this list or kill others.
    const std::vector<std::weak_ptr<TweenState>> listed = it->second;
    ++depth_;
    int killed = 0;
    for (const auto& weak : listed) {
        std::shared_ptr<TweenState> t = weak.lock();
        if (!t || !t->alive()) continue;
        Finish(*t, complete);
        ++killed;
    }
    --depth_;
    Prune(index, id);
    NoteEnded(static_cast<size_t>(killed));
    return killed;
}

void TweenManager::Prune(Index& index, const void* id) {
    auto it = index.find(id);
    if (it == index.end()) return;
    std::erase_if(it->second, [](const std::weak_ptr<TweenState>& weak) {
        std::shared_ptr<TweenState> t = weak.lock();
        return !t || !t->alive();
    });
    if (it->second.empty()) index.erase(it);
}

int TweenManager::Kill(const Object& target, bool complete) {
    // A later object may reuse a destroyed one's address: the tweens of the destroyed one are no
    // longer alive, so only `target`'s own are killed.
    return KillListed(byOwner_, &target, complete);
}

int TweenManager::KillByKey(const void* key, bool complete) {
    if (!key) return 0;
    return KillListed(byKey_, key, complete);
}

void TweenManager::KillAll(bool complete) {
    ++depth_;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i];
        if (t && t->alive()) Finish(*t, complete);
    }
    // The resting ones too, caught up first so a completion writes from where they stand.
    const std::vector<Rest> rest = std::move(resting_);
    resting_.clear();
    for (const Rest& r : rest) {
        CatchUp(*r.state);
        if (r.state->alive()) Finish(*r.state, complete);
    }
    restedFrames_.clear();
    --depth_;
    Compact();
}

bool TweenManager::IsTweening(const Object& target) const {
    auto it = byOwner_.find(&target);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const std::weak_ptr<TweenState>& weak) {
        std::shared_ptr<TweenState> t = weak.lock();
        return t && t->alive() && t->owner.get() == &target;
    });
}

int TweenManager::activeCount() const {
    const auto playing =
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->alive(); });
    const auto rest =
        std::count_if(resting_.begin(), resting_.end(), [](const Rest& r) { return r.state->alive(); });
    return static_cast<int>(playing + rest);
}

void TweenManager::NoteEnded(size_t count) {
    endedSinceCompact_ += count;
    if (endedSinceCompact_ * 2 >= tweens_.size()) Compact();
}

void TweenManager::Compact() {
    // Never while a loop above walks the list by index.
    if (depth_ > 0) return;
    endedSinceCompact_ = 0;
    endedSinceUpdate_ = false;
    std::vector<const void*> owners;
    std::vector<const void*> keys;
    std::erase_if(tweens_, [&](const std::shared_ptr<TweenState>& t) {
        if (!t) return true;  // gone to rest
        if (t->alive()) return false;
        owners.push_back(t->ownerId);
        if (t->key) keys.push_back(t->key);
        return true;
    });
    for (const void* owner : owners)
        Prune(byOwner_, owner);
    for (const void* key : keys)
        Prune(byKey_, key);
}

}  // namespace platform
